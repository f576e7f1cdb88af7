#!/usr/bin/env python3
"""Idle wake-ups and CPU of the app in its real window (Xvfb): every screen of the app tour
(tests/e2e/app-tour.quill) and the ones a provider leaves open longest (an order's tabs, the
guide, a tutorial page, the live chat), each reached by clicks as a user would and left at
rest, measured from /proc over 10 s; beside an empty Qt window and a bare Qt WebEngine view on
the same page. Budget: at most 2 wake-ups of the main thread in 10 s and 1 % of a core.

    bench/process/idle.py [--seconds 10] [--settle 4] [--only NAME,...] [--shots DIR]

Runs itself under xvfb-run when there is no display. Prints per screen the main thread's
wake-ups (its context switches), those of the whole process (every thread: Qt's, the
network's, Chromium's), the share of a core and the frames drawn in the measured span.
The start-up screen is not measured: it leaves by itself for the welcome screen."""

import argparse
import os
import shutil
import time

import procbench as pb

BUDGET_WAKEUPS = 2
BUDGET_PERCENT = 1.0
GURU, TRAINEE = "guru@demo.quillora", "trainee@demo.quillora"
LOGIN, ORDER = "src.ui.login.LoginView", "src.ui.order.OrderView"
MY_ORDERS, TUTORIAL = "src.ui.myOrders.ordersView", "src.ui.guide.TutorialView"
NEW_ORDERS, NEW_ORDER = "src.ui.newOrders.ordersView", "src.ui.newOrder.OrderView"


# Steps, in content coordinates (800 x 1422, as the driver's dump prints the boxes).
def tap(x, y, scene=None):
    return ("tap", x, y, scene)


def alert(title, button):
    return ("alert", title, button)


def logged(*parts):
    """Waits for a line of the app's log that holds every part."""
    return ("logged", parts)


def loaded(url_part):
    return logged("Web view loaded ", url_part)


HELP = [tap(595, 1145, "support")]
AN_ORDER = [tap(595, 305, MY_ORDERS), tap(400, 372, ORDER)]  # My Orders, its first row
SCREENS = [  # (name, account signed in before the start or None, steps from where it opens)
    ("welcome", None, []),
    ("login", None, [tap(210, 1216, LOGIN)]),
    ("dashboard", GURU, []),
    ("support", GURU, HELP),
    ("support alert", GURU, HELP + [tap(400, 317), ("alert up", "Contact Support")]),
    ("supplies", GURU, [tap(205, 1145, "supplies")]),
    ("new orders", GURU, [tap(205, 305, NEW_ORDERS)]),
    ("new order", GURU, [tap(205, 305, NEW_ORDERS), tap(400, 523, NEW_ORDER),
                         logged("Map view: centre")]),
    ("my orders", GURU, [tap(595, 305, MY_ORDERS)]),
    ("order status", GURU, AN_ORDER),
    ("order info", GURU, AN_ORDER + [tap(400, 197)]),
    ("order ticket", GURU, AN_ORDER + [tap(623, 197)]),
    ("clients", GURU, [tap(205, 585, "src.ui.clients.ClientsView")]),
    ("availability", GURU, [tap(595, 585, "src.ui.availability.AvailabilityView")]),
    ("wallet", GURU, [tap(205, 865, "src.ui.wallet.WalletView")]),
    ("profile", GURU, [tap(595, 865, "src.ui.profile.ProfileView")]),
    ("guide", TRAINEE, []),
    ("tutorial", TRAINEE, [tap(400, 635, TUTORIAL), loaded("/training/page/")]),
    ("live chat", GURU, HELP + [tap(400, 317), alert("Contact Support", 4),
                                loaded("/support/chat")]),
]
FIRST_SCENE = {None: pb.WELCOME, GURU: pb.DASHBOARD, TRAINEE: pb.GUIDE}


def follow(app, window, steps):
    """Runs the steps; returns None or what went wrong."""
    for step in steps:
        if step[0] == "tap":
            _, x, y, scene = step
            time.sleep(0.5)  # the screen's entrance ends
            window.tap(x, y)
            if scene and app.wait_for(pb.frame_of(scene), 30) is None:
                return f"{scene} was never drawn after the tap at {x},{y}"
        elif step[0] in ("alert", "alert up"):
            if app.wait_for(pb.alert_line(step[1]), 30) is None:
                return f"no alert {step[1]}"
            if step[0] == "alert":
                time.sleep(0.3)  # the alert's entrance
                window.answer_alert(step[2])
        elif step[0] == "logged":
            if app.wait_for(lambda l, parts=step[1]: all(p in l for p in parts), 60) is None:
                return f"the log never said {' ... '.join(step[1])}"
    return None


def at_rest(proc, args, frames=None):
    """Main thread's wake-ups, the process's, share of a core, frames drawn, over the span."""
    time.sleep(args.settle)  # transitions and the screen's own requests end
    pid = proc.proc.pid
    cpu0, main0, all0 = pb.cpu_seconds(pid), pb.main_thread_switches(pid), pb.context_switches(pid)
    frames0 = frames() if frames else 0
    time.sleep(args.seconds)
    cpu1, main1, all1 = pb.cpu_seconds(pid), pb.main_thread_switches(pid), pb.context_switches(pid)
    frames1 = frames() if frames else 0
    return (main1 - main0, all1 - all0, 100 * (cpu1 - cpu0) / args.seconds,
            frames1 - frames0 if frames else None)


def measure(server, name, email, steps, args):
    data = pb.data_dir(server, email)
    # The map's tiles come from the backend too: nothing from the internet.
    app = pb.Watched([pb.APP, "--data-dir", data, "--server", server.url, "--map-tiles",
                      server.url + "tiles/{z}/{x}/{y}.png"], pb.app_env(True), with_log=True)
    try:
        if app.wait_for(pb.frame_of(FIRST_SCENE[email]), 60) is None:
            return f"{FIRST_SCENE[email]} was never drawn (the app: {pb.ended(app.proc.poll())})"
        window = pb.AppWindow()
        problem = follow(app, window, steps)
        if problem:
            return f"{problem} (the app: {pb.ended(app.proc.poll())})"
        figures = at_rest(app, args, app.frames)
        if args.shots:
            pb.screenshot("^Quillora$", os.path.join(args.shots, f"idle-{name.replace(' ', '-')}.png"))
        return figures
    finally:
        app.stop()
        shutil.rmtree(data, ignore_errors=True)


def measure_anchor(argv, ready, args):
    p = pb.Watched(argv, pb.app_env(True))
    try:
        if p.wait_for(ready, 60) is None:
            return f"{os.path.basename(argv[0])} did not get ready"
        return at_rest(p, args)
    finally:
        p.stop()


def report(name, figures, budget=True):
    if isinstance(figures, str):
        print(f"  {name:15} FAILED: {figures}")
        return False
    main, every, percent, frames = figures
    ok = main <= BUDGET_WAKEUPS and percent <= BUDGET_PERCENT
    verdict = ("within" if ok else "OVER") if budget else "anchor"
    frames_text = "" if frames is None else f", {frames} frames"
    print(f"  {name:15} {main:4d} wake-ups (process {every:5d}), {percent:4.1f} % of a core"
          f"{frames_text}  {verdict}")
    return ok or not budget


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--settle", type=float, default=4)
    parser.add_argument("--only", help="comma-separated screen names (default: all)")
    parser.add_argument("--shots", help="folder for a screenshot of each screen at rest")
    args = parser.parse_args()
    pb.need_display()
    pb.check_built(pb.APP, pb.SERVER, pb.EMPTY_QT_APP)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    only = set(args.only.split(",")) if args.only else None
    server = pb.Server()
    failed = False
    try:
        print(f"at rest over {args.seconds:g} s, real window under X ({os.environ['DISPLAY']}); "
              f"budget {BUDGET_WAKEUPS} wake-ups of the main thread, {BUDGET_PERCENT:g} % of a core")
        failed |= not report("empty Qt window", measure_anchor(
            [pb.EMPTY_QT_APP, "--window"], lambda l: l == "frame 1", args), budget=False)
        if os.access(pb.EMPTY_WEB_VIEW, os.X_OK):
            failed |= not report("bare web view", measure_anchor(
                [pb.EMPTY_WEB_VIEW, server.url + "support/chat"], lambda l: l == "loaded", args),
                budget=False)
        for name, email, steps in SCREENS:
            if only and name not in only:
                continue
            failed |= not report(name, measure(server, name, email, steps, args))
    finally:
        server.close()
    return 1 if failed else 0


if __name__ == "__main__":
    raise SystemExit(main())
