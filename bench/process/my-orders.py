#!/usr/bin/env python3
"""My orders with a long history, as a provider meets it: from the tap on the dashboard's
"My Orders" tile to the first frame that shows the rows, and the process's peak resident memory
with every frame drawn, for the demo provider with 10,000 and 50,000 extra orders (the
backend's --extra-orders). Beside each run, the backend alone: the same list call from a plain
HTTP client, so the app's own share is the difference.

Goals: 10,000 orders within 300 ms and 100 MB, 50,000 within 1.5 s and 200 MB.

    bench/process/my-orders.py [--runs 3] [--orders 10000,50000] [--mode window|headless|both]
                               [--anchor OTHER_BUILD_DIR [--anchor-backend]]

--anchor runs another build's app (an earlier commit, say) in turn with this one, so both are
measured under the same load. This build runs with its default settings (the lists' own cap of
a reply, list_reply_limit_mb, is 256 MB); the anchor's cap of every reply is raised to fit the
50,000 orders (66 MB), for a build from before the lists had a cap of their own. With
--anchor-backend the anchor's app talks to the anchor build's own backend, so the anchor is the
whole build before (app and backend) and the before and after come from one run. In the window (under Xvfb, itself
under xvfb-run when there is no display) the tap is a real click (xdotool); headless, the
driver's tap, with frames drawn."""

import argparse
import http.client
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

import procbench as pb

GOALS = {10000: (0.300, 100), 50000: (1.5, 200)}
MY_ORDERS = "src.ui.myOrders.ordersView"


def backend_reply(server, runs):
    """Median seconds of the provider's list call from a plain client, and the reply's size."""
    u = urllib.parse.urlsplit(server.url)

    def call(path, body, token=None):
        headers = {"Content-Type": "application/x-www-form-urlencoded"}
        if token:
            headers["Authorization"] = "Bearer " + token
        c = http.client.HTTPConnection(u.hostname, u.port, timeout=120)
        t0 = time.monotonic()
        c.request("POST", path, body=body, headers=headers)
        reply = c.getresponse().read()
        spent = time.monotonic() - t0
        c.close()
        return spent, reply

    _, reply = call("/api/v1/users/login",
                    "email=guru%40demo.quillora&password=demo1234&source=DRIVER_APP")
    result = json.loads(reply)["result"]
    provider, site = result["user"]["id"], result["user"]["site_id"]
    # A token acts at its own site only.
    token = next(t["token"] for t in result["tokens"] if t["site_id"] == site)
    times, size = [], 0
    for _ in range(runs):
        spent, reply = call("/api/v1/orders/byprovider", f"provider_id={provider}", token)
        if json.loads(reply).get("status") != "ok":
            sys.exit(f"the backend refused the list: {reply[:200]}")
        times.append(spent)
        size = len(reply)
    return pb.median(times), size


def tile_center(app, server, data):
    """The "My orders" tile's centre in content units, from the driver's dump of the dashboard."""
    script = os.path.join(data, "dump.quill")
    with open(script, "w") as f:
        f.write("settle\nexpect-scene src.ui.dashboard.DashboardView\ndump\n")
    r = subprocess.run([app, "--headless", "--script", script, "--data-dir", data,
                        "--server", server.url], env=pb.app_env(False), capture_output=True,
                       text=True)
    os.remove(script)
    m = re.search(r'button "My orders" at ([\d.]+),([\d.]+) size ([\d.]+)x([\d.]+)', r.stdout)
    if not m:
        sys.exit(f"no My orders tile on the dashboard:\n{r.stdout}{r.stderr}")
    x, y, w, h = map(float, m.groups())
    return x + w / 2, y + h / 2


def peak_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def wait_quiet(p, quiet=1.0, limit=15):
    """Until no frame was drawn for `quiet` seconds (the app at rest)."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        with p.cond:
            last = max((t for t, l in p.lines if l and l.startswith("frame ")), default=0)
        if time.monotonic() - last >= quiet:
            return
        time.sleep(0.05)


def rows_after(p, t0, timeout=120):
    """Seconds from t0 to the first frame drawn after the load's answer was handled."""
    deadline = time.monotonic() + timeout
    with p.cond:
        while time.monotonic() < deadline:
            off = None
            for t, line in p.lines:
                if line is None:
                    return None
                if t < t0:
                    continue
                if off is None and line == "activity off":
                    off = t
                elif off is not None and line.startswith("frame ") and line.endswith(MY_ORDERS):
                    return t - t0
            p.cond.wait(0.5)
    return None


def app_env(window, reply_mb, anchor):
    env = pb.app_env(window)
    # An older build reads the longest histories only with its one cap of a reply (32 MB)
    # raised.
    if anchor:
        env["QUILLORA_REPLY_LIMIT_MB"] = str(max(32, int(reply_mb) + 8))
    return env


def why(p, what):
    """What went wrong in a run, and how the app is."""
    return f"{what} (the app: {pb.ended(p.proc.poll())})"


def run_window(app, server, data, center, reply_mb, anchor):
    env = app_env(True, reply_mb, anchor)
    p = pb.Watched([app, "--data-dir", data, "--server", server.url], env)
    try:
        if p.wait_for(pb.frame_of(pb.DASHBOARD), 60) is None:
            return why(p, "no dashboard drawn")
        wait_quiet(p)
        wid = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(p.proc.pid)],
                             capture_output=True, text=True).stdout.split()
        if not wid:
            return why(p, "no window found")
        geo = dict(kv.split("=") for kv in subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", wid[-1]], capture_output=True,
            text=True).stdout.split())
        width, height = int(geo["WIDTH"]), int(geo["HEIGHT"])
        # The window shows the 1080 x 1920 phone (800 x 1422.2 content units), centred.
        s = min(width / 800, height / (1920 / 1.35))
        x = (width - 800 * s) / 2 + center[0] * s
        y = (height - 1920 / 1.35 * s) / 2 + center[1] * s
        subprocess.run(["xdotool", "mousemove", "--window", wid[-1], str(int(x)), str(int(y))])
        t0 = time.monotonic()
        subprocess.run(["xdotool", "click", "1"])
        spent = rows_after(p, t0)
        if spent is None:
            return why(p, "the rows never came")
        wait_quiet(p)
        return spent, peak_mb(p.proc.pid)
    finally:
        p.stop()


def run_headless(app, server, data, reply_mb, anchor):
    script = os.path.join(data, "my-orders.quill")
    with open(script, "w") as f:
        f.write("settle\nexpect-scene src.ui.dashboard.DashboardView\ntap \"My Orders\"\n"
                "settle\nexpect-scene src.ui.myOrders.ordersView\nexpect-text \"Open Orders\"\n"
                "wait 500\n")
    env = app_env(False, reply_mb, anchor)  # frames drawn, as the window draws them
    p = pb.Watched([app, "--headless", "--script", script, "--data-dir", data,
                    "--server", server.url], env)
    try:
        if p.wait_for(lambda l: l.endswith(": tap \"My Orders\"") or l.startswith("FAIL"),
                      60) is None:
            return why(p, "the tap never came")
        with p.cond:
            t0 = next(t for t, l in p.lines if l and l.endswith(": tap \"My Orders\""))
        spent = rows_after(p, t0)
        peak = peak_mb(p.proc.pid) if p.proc.poll() is None else float("nan")
        if p.wait_for(lambda l: l == "PASS" or l.startswith("FAIL"), 60) is None:
            return why(p, "the script never ended")
        return spent, peak
    finally:
        p.stop()
        os.remove(script)


def fmt(results):
    times = [r[0] for r in results]
    peaks = [r[1] for r in results]
    return (f"{pb.median(times) * 1000:7.0f} ms (runs {min(times) * 1000:.0f}-"
            f"{max(times) * 1000:.0f}), peak {pb.median(peaks):5.1f} MB (runs "
            f"{min(peaks):.1f}-{max(peaks):.1f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--orders", default="10000,50000")
    parser.add_argument("--mode", choices=["headless", "window", "both"], default="both")
    parser.add_argument("--anchor", help="another build folder whose app runs in turn")
    parser.add_argument("--anchor-backend", action="store_true",
                        help="the anchor's app against the anchor build's own backend")
    args = parser.parse_args()
    if args.anchor_backend and not args.anchor:
        sys.exit("--anchor-backend needs --anchor")
    if args.mode != "headless":
        pb.need_display()
        if not shutil.which("xdotool"):
            sys.exit("the window needs xdotool for its tap")
    pb.check_built(pb.APP, pb.SERVER)
    apps = [("this build", pb.APP, pb.SERVER)]
    if args.anchor:
        anchor = os.path.abspath(args.anchor)
        backend = os.path.join(anchor, "server", "quillora-server") if args.anchor_backend \
            else pb.SERVER
        apps.append(("anchor", os.path.join(anchor, "quillora"), backend))
        pb.check_built(apps[-1][1], backend)
    modes = ["headless", "window"] if args.mode == "both" else [args.mode]
    failed = False
    for orders in (int(n) for n in args.orders.split(",")):
        # One backend per binary; each app signs in to its own.
        servers, data, reply, size = {}, {}, {}, 0
        try:
            for _, _, binary in apps:
                if binary in servers:
                    continue
                servers[binary] = pb.Server(["--extra-orders", str(orders)], binary)
                data[binary] = pb.data_dir(servers[binary], "guru@demo.quillora")
                reply[binary], size = backend_reply(servers[binary], args.runs)
            center = tile_center(pb.APP, servers[pb.SERVER], data[pb.SERVER])
            line = (f"{orders} extra orders: the backend's reply {reply[pb.SERVER] * 1000:.0f} ms "
                    f"({size / 1e6:.1f} MB) from a plain client")
            if apps[-1][2] != pb.SERVER:
                line += f", the anchor's backend {reply[apps[-1][2]] * 1000:.0f} ms"
            if args.anchor and size > 32 * 1024 * 1024:
                line += f"; the anchor's reply cap raised to {max(32, int(size / 1e6) + 8)} MB"
            print(line)
            for mode in modes:
                results = {name: [] for name, _, _ in apps}
                for _ in range(args.runs):  # side by side: one of each in turn
                    for name, app, binary in apps:
                        anchor = name == "anchor"
                        server, folder = servers[binary], data[binary]
                        r = run_window(app, server, folder, center, size / 1e6, anchor) \
                            if mode == "window" else \
                            run_headless(app, server, folder, size / 1e6, anchor)
                        if isinstance(r, str):
                            print(f"  {mode} {name}: a run did not reach the rows: {r}")
                            failed = True
                        else:
                            results[name].append(r)
                for name, _, binary in apps:
                    if not results[name]:
                        continue
                    line = f"  {mode:8} {name:10} tap to rows {fmt(results[name])}"
                    app_share = pb.median([r[0] for r in results[name]]) - reply[binary]
                    line += f"; the app's share {app_share * 1000:.0f} ms"
                    goal = GOALS.get(orders)
                    if goal and name == "this build" and mode == "window":
                        t = pb.median([r[0] for r in results[name]])
                        m = pb.median([r[1] for r in results[name]])
                        ok = t <= goal[0] and m <= goal[1]
                        line += (f" (goal {goal[0] * 1000:.0f} ms, {goal[1]} MB: "
                                 f"{'met' if ok else 'NOT met'})")
                    print(line)
        finally:
            for server in servers.values():
                server.close()
            for folder in data.values():
                shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    raise SystemExit(main())
