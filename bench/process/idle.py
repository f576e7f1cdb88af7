#!/usr/bin/env python3
"""Idle CPU of the app in its real window (Xvfb): the welcome screen, the dashboard and the
guide, each left at rest, measured from /proc over 10 s. Budget: at most 1 % of a core.

    bench/process/idle.py [--seconds 10] [--settle 4] [--shots DIR]

Runs itself under xvfb-run when there is no display. Prints per screen the share of a core,
the context switches (wake-ups) and the frames drawn in the measured span."""

import argparse
import os
import shutil
import time

import procbench as pb

BUDGET_PERCENT = 1.0
SCREENS = [  # (name, account signed in before the start, scene it opens on)
    ("welcome", None, pb.WELCOME),
    ("dashboard", "guru@demo.quillora", pb.DASHBOARD),
    ("guide", "trainee@demo.quillora", pb.GUIDE),
]


def measure(server, name, email, scene, args):
    data = pb.data_dir(server, email)
    app = pb.Watched([pb.APP, "--data-dir", data, "--server", server.url], pb.app_env(True))
    try:
        if app.wait_for(pb.frame_of(scene), 60) is None:
            return name, None, f"{scene} was never drawn"
        time.sleep(args.settle)  # transitions and the screen's own requests end
        cpu0, switches0, frames0 = pb.cpu_seconds(app.proc.pid), pb.context_switches(
            app.proc.pid), app.frames()
        time.sleep(args.seconds)
        cpu1, switches1, frames1 = pb.cpu_seconds(app.proc.pid), pb.context_switches(
            app.proc.pid), app.frames()
        if args.shots:
            pb.screenshot("^Quillora$", os.path.join(args.shots, f"idle-{name}.png"))
        percent = 100 * (cpu1 - cpu0) / args.seconds
        return name, percent, f"{switches1 - switches0} context switches, {frames1 - frames0} frames"
    finally:
        app.stop()
        shutil.rmtree(data, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--settle", type=float, default=4)
    parser.add_argument("--shots", help="folder for a screenshot of each screen at rest")
    args = parser.parse_args()
    pb.need_display()
    pb.check_built(pb.APP, pb.SERVER)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    server = pb.Server()
    failed = False
    try:
        print(f"idle over {args.seconds:g} s at rest, real window under X ({os.environ['DISPLAY']})")
        for name, email, scene in SCREENS:
            name, percent, detail = measure(server, name, email, scene, args)
            if percent is None:
                print(f"  {name:10} FAILED: {detail}")
                failed = True
                continue
            ok = percent <= BUDGET_PERCENT
            failed |= not ok
            print(f"  {name:10} {percent:5.1f} % of a core  ({detail})  "
                  f"{'within' if ok else 'OVER'} {BUDGET_PERCENT:g} %")
    finally:
        server.close()
    return 1 if failed else 0


if __name__ == "__main__":
    raise SystemExit(main())
