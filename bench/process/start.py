#!/usr/bin/env python3
"""Whole-process start to the dashboard's first frame (stored token, development backend on
loopback) against an empty Qt app that shows one 1080 x 1920 frame, run side by side.
Budget: the app within 2 x the empty app's start plus the two round trips of the start (the
globals and the signed-in user), measured here with a plain HTTP client.

    bench/process/start.py [--runs 10] [--mode headless|window|both] [--first-start]

--first-start times instead the first start after an install (a fresh data folder every run:
no token, empty caches) against a later start (the same folder the run before left), each to
its first frame (headless the start-up screen's; the window's comes when the welcome is
already on) and to the welcome screen's, beside the empty app. Goal: the first start within
1.3 x a later one.

Window mode runs under Xvfb (itself under xvfb-run when there is no display)."""

import argparse
import http.client
import json
import os
import shutil
import sys
import time
import urllib.parse

import procbench as pb


def round_trips(server, runs):
    """Medians, in seconds, of the two calls the start waits for, each on a new connection."""
    u = urllib.parse.urlsplit(server.url)

    def call(method, path, body=None, token=None):
        headers = {"Content-Type": "application/x-www-form-urlencoded"}
        if token:
            headers["Authorization"] = "Bearer " + token
        c = http.client.HTTPConnection(u.hostname, u.port)
        t0 = time.monotonic()
        c.request(method, path, body=body, headers=headers)
        reply = c.getresponse().read()
        spent = time.monotonic() - t0
        c.close()
        return spent, reply

    _, reply = call("POST", "/api/v1/users/login",
                    "email=guru%40demo.quillora&password=demo1234&source=DRIVER_APP")
    result = json.loads(reply)["result"]
    # A token acts at its own site only: another site's would time a refusal.
    site = result["user"]["site_id"]
    token = next(t["token"] for t in result["tokens"] if t["site_id"] == site)
    globals_ = [call("GET", "/api/global/getAllGlobals.php")[0] for _ in range(runs)]
    me = []
    for _ in range(runs):
        spent, reply = call("POST", "/api/v1/users/me", "", token)
        if json.loads(reply).get("status") != "ok":
            sys.exit(f"users/me was refused: {reply[:200]}")
        me.append(spent)
    return pb.median(globals_), pb.median(me)


def empty_app_argv(window):
    return [pb.EMPTY_QT_APP] + (["--window"] if window else [])


def app_argv(server, data, window, script=None):
    """The app on the backend with a data folder; headless, with the script given if any."""
    argv = [pb.APP, "--data-dir", data, "--server", server.url]
    if not window:
        argv[1:1] = ["--headless"] + (["--script", script] if script else [])
    return argv


def times_to(argv, env, predicates):
    """Launches argv and gives the seconds from the launch to the first line satisfying each
    predicate (None for one never seen: then how the process ended is printed)."""
    p = pb.Watched(argv, env)
    try:
        times = [p.wait_for(predicate, 60) for predicate in predicates]
        if None in times:
            last = [line for _, line in p.lines[-5:] if line]
            print(f"  {argv[0]}: {pb.ended(p.proc.poll())}, last lines {last}", file=sys.stderr)
        return times
    finally:
        p.stop()


def in_turn(runs, launches):
    """Each launch once a round for `runs` rounds, side by side (a slow spell of the machine
    falls on all of them alike): the results of each launch, in the order given."""
    results = [[] for _ in launches]
    for _ in range(runs):
        for launched, launch in zip(results, launches):
            launched.append(launch())
    return results


EMPTY_FRAME = [lambda line: line == "frame 1"]


def run_mode(server, data, window, runs):
    env = pb.app_env(window)
    empty, app = in_turn(runs, [
        lambda: times_to(empty_app_argv(window), env, EMPTY_FRAME)[0],
        lambda: times_to(app_argv(server, data, window), env, [pb.frame_of(pb.DASHBOARD)])[0]])
    if None in empty or None in app:
        return "the empty Qt app drew no frame" if None in empty else \
            "a run drew no frame of the dashboard"
    return pb.median(empty), pb.median(app), min(app), max(app)


FIRST_START_GOAL = 1.3


def first_start_mode(server, window, runs):
    """Medians in seconds: empty app, and (start-up frame, welcome frame) of first and later
    starts; None with a message when a run drew no frame."""
    env = pb.app_env(window)
    # The window may show its first frame only once the welcome is on (the start-up screen
    # leaves at once without a token): the first frame of whatever screen, then the welcome's.
    screens = [lambda line: line.startswith("frame "), pb.frame_of(pb.WELCOME)]
    warm = pb.data_dir(server)
    # Headless, the app leaves once its start has settled: a script takes it on to the welcome.
    script = os.path.join(warm, "to-welcome.quill")
    with open(script, "w") as f:
        f.write("settle\nexpect-scene welcome\nwait 100\n")  # frames run as time passes

    def fresh_start():
        fresh = pb.data_dir(server)
        try:
            return times_to(app_argv(server, fresh, window, script), env, screens)
        finally:
            shutil.rmtree(fresh, ignore_errors=True)

    try:
        times_to(app_argv(server, warm, window, script), env, screens)  # fills the caches
        empty, first, later = in_turn(runs, [
            lambda: times_to(empty_app_argv(window), env, EMPTY_FRAME)[0],
            fresh_start,
            lambda: times_to(app_argv(server, warm, window, script), env, screens)])
    finally:
        shutil.rmtree(warm, ignore_errors=True)
    if None in empty or any(None in t for t in first + later):
        return "a run drew no frame, or none of the welcome screen"
    return (pb.median(empty), [pb.median([t[i] for t in first]) for i in range(2)],
            [pb.median([t[i] for t in later]) for i in range(2)])


def report_first_start(mode, r):
    if isinstance(r, str):
        print(f"  {mode:8} FAILED: {r}")
        return False
    empty, first, later = r
    ok = True
    for i, screen in enumerate(["1st frame", "welcome"]):
        ratio = first[i] / later[i]
        ok &= ratio <= FIRST_START_GOAL
        print(f"  {mode:8} {screen:8} first start {first[i] * 1000:6.1f} ms, later start "
              f"{later[i] * 1000:6.1f} ms, {ratio:4.2f} x (goal {FIRST_START_GOAL:g} x: "
              f"{'within' if ratio <= FIRST_START_GOAL else 'OVER'}); empty Qt app "
              f"{empty * 1000:5.1f} ms")
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--mode", choices=["headless", "window", "both"], default="both")
    parser.add_argument("--first-start", action="store_true",
                        help="the first start after an install against a later one")
    args = parser.parse_args()
    if args.mode != "headless":
        pb.need_display()
    pb.check_built(pb.APP, pb.SERVER, pb.EMPTY_QT_APP)
    server = pb.Server()
    failed = False
    data = None
    try:
        if args.first_start:
            print("first start after an install (fresh data folder) against a later start")
            for mode in ["headless", "window"] if args.mode == "both" else [args.mode]:
                failed |= not report_first_start(
                    mode, first_start_mode(server, mode == "window", args.runs))
            return 1 if failed else 0
        data = pb.data_dir(server, "guru@demo.quillora")
        rt_globals, rt_me = round_trips(server, args.runs)
        trips = rt_globals + rt_me
        print(f"round trips: globals {rt_globals * 1000:.1f} ms, signed-in user "
              f"{rt_me * 1000:.1f} ms (medians)")
        modes = ["headless", "window"] if args.mode == "both" else [args.mode]
        for mode in modes:
            r = run_mode(server, data, mode == "window", args.runs)
            if isinstance(r, str):
                print(f"  {mode:8} FAILED: {r}")
                failed = True
                continue
            empty, app, lo, hi = r
            budget = 2 * empty + trips
            ok = app <= budget
            failed |= not ok
            print(f"  {mode:8} app {app * 1000:6.1f} ms (runs {lo * 1000:.0f}-{hi * 1000:.0f}), "
                  f"empty Qt app {empty * 1000:5.1f} ms, ratio {app / empty:4.1f} x, budget "
                  f"{budget * 1000:.1f} ms: {'within' if ok else 'OVER'}")
    finally:
        server.close()
        if data:
            shutil.rmtree(data, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    raise SystemExit(main())
