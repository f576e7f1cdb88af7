#!/usr/bin/env python3
"""From a click on the dashboard's My Orders tile to the first frame with the list's rows, in
the real window (Xvfb), the list answered 300 ms late (backend --fault delay=300 on its call,
1,000 more orders): without the last answer kept, the rows come in the frame after the reply;
with it, in the screen's first frame.

    bench/process/my-orders-tap.py [--taps 10]

Runs itself under xvfb-run when there is no display; clicks with xdotool. The frame log names
the scene of each frame; with nothing kept the rows' frame is the first of the scene that comes
after the reply's delay."""

import argparse
import os
import shutil
import subprocess
import time

import procbench as pb

MY_ORDERS = "src.ui.myOrders.ordersView"
DELAY_S = 0.3
# The My Orders tile, in content coordinates (800 x 1422): the second tile of the first row.
TILE = (594, 304)


def window_geometry():
    wid = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Quillora$"],
                         capture_output=True, text=True).stdout.split()
    if not wid:
        return None
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid[0]],
                         capture_output=True, text=True).stdout
    g = dict(line.split("=", 1) for line in out.split())
    w, h = int(g["WIDTH"]), int(g["HEIGHT"])
    sw, sh = w, w * 1920 // 1080
    if sh > h:
        sw, sh = h * 1080 // 1920, h
    return wid[0], (w - sw) // 2, (h - sh) // 2, sw, sh


def click(content_x, content_y):
    wid, x0, y0, sw, sh = window_geometry()
    x, y = x0 + content_x * sw // 800, y0 + content_y * sh // 1422
    subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(y), "click", "1"])


def frames_after(app, scene, since):
    with app.cond:
        return [t for t, line in app.lines
                if line and line.startswith("frame ") and line.split(" ", 2)[2] == scene and
                t >= since]


def measure(server, kept, taps):
    data = pb.data_dir(server, "guru@demo.quillora")
    answers = os.path.join(data, "caches", "answers")
    app = pb.Watched([pb.APP, "--data-dir", data, "--server", server.url], pb.app_env(True))
    times = []
    try:
        if app.wait_for(pb.frame_of(pb.DASHBOARD), 60) is None:
            return None
        time.sleep(1.5)
        click(*TILE)  # once, so the list's answer is kept
        time.sleep(1.5)
        subprocess.run(["xdotool", "key", "Escape"])
        time.sleep(1)
        for _ in range(taps):
            if not kept:
                shutil.rmtree(answers, ignore_errors=True)
            t0 = time.monotonic()
            click(*TILE)
            time.sleep(DELAY_S + 1)
            frames = frames_after(app, MY_ORDERS, t0)
            rows = [t for t in frames if kept or t >= t0 + DELAY_S]
            if rows:
                times.append(rows[0] - t0)
            subprocess.run(["xdotool", "key", "Escape"])
            time.sleep(1)
        return times
    finally:
        app.stop()
        shutil.rmtree(data, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--taps", type=int, default=10)
    args = parser.parse_args()
    pb.need_display()
    pb.check_built(pb.APP, pb.SERVER)
    if not shutil.which("xdotool"):
        raise SystemExit("xdotool is needed to click")
    server = pb.Server(["--extra-orders", "1000", "--fault", "delay=300,only=orders/byprovider"])
    try:
        for kept in (False, True):
            times = measure(server, kept, args.taps)
            label = "with the last answer kept" if kept else "without a kept answer"
            if not times:
                print(f"{label}: no frame with rows was seen")
                continue
            print(f"{label}: click to rows {1000 * pb.median(times):.1f} ms median "
                  f"({1000 * min(times):.1f}-{1000 * max(times):.1f} ms, {len(times)} taps)")
    finally:
        server.close()


if __name__ == "__main__":
    main()
