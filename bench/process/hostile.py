#!/usr/bin/env python3
"""What a hostile server does to the whole app: a server of this script's own on loopback
answers the start-up's globals call with a 100 MB reply, an endless chunked one, or one byte
every 2 s. For each: the app's peak resident memory, when the app gave up on the reply (the
server sees the connection closed), and what the start-up screen then shows. Beside them the
same run against the development backend.

Headless by default, whose network waits are real time (the driver gives up at 20 s); --window
runs the window under Xvfb for --seconds instead and watches only the connection. A run whose
memory passes --rss-limit-mb is stopped there (the machine is shared).

    bench/process/hostile.py [--app build/quillora] [--modes big,endless,trickle] [--window]"""

import argparse
import http.server
import os
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

import procbench as pb

SCRIPT = 'settle\nexpect-alert "Network Error"\n'
BIG = 100 * 1024 * 1024


class Hostile(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    mode = "big"
    closed_after = None  # seconds from the request to the client's leaving

    def log_message(self, *args):
        pass

    def do_GET(self):
        begun = time.monotonic()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        try:
            if self.mode == "big":
                # A globals record the app would accept, padded to 100 MB.
                head = b'[{"QVVersions": "[305]", "pad": "'
                tail = b'"}]'
                self.send_header("Content-Length", str(BIG))
                self.end_headers()
                self.wfile.write(head)
                left = BIG - len(head) - len(tail)
                block = b"x" * (1 << 20)
                while left > 0:
                    n = min(left, len(block))
                    self.wfile.write(block[:n])
                    left -= n
                self.wfile.write(tail)
                self.wfile.flush()
                return
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            block = b"x" * 65536
            while True:
                data = block if self.mode == "endless" else b" "
                self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
                self.wfile.flush()
                if self.mode == "trickle":
                    time.sleep(2)
        except (BrokenPipeError, ConnectionResetError):
            type(self).closed_after = time.monotonic() - begun


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except FileNotFoundError:
        pass
    return 0


def run(app, url, window, seconds, limit_mb):
    """(peak RSS in MB, what happened) of one run."""
    data = tempfile.mkdtemp(prefix="qv-bench-hostile-")
    script = os.path.join(data, "start.quill")
    with open(script, "w") as f:
        f.write(SCRIPT)
    argv = [app, "--data-dir", os.path.join(data, "d"), "--server", url]
    if not window:
        argv += ["--headless", "--script", script]
    start = time.monotonic()
    p = subprocess.Popen(argv, env=pb.app_env(window), stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True)
    outcome = []
    stopped = []

    def watch():
        while p.poll() is None:
            if rss_mb(p.pid) > limit_mb:
                stopped.append(time.monotonic() - start)
                p.kill()
                return
            if window and time.monotonic() - start > seconds:
                p.terminate()
                return
            time.sleep(0.05)

    threading.Thread(target=watch, daemon=True).start()
    for line in p.stdout:
        if line.startswith(("ok 2:", "FAIL")):
            outcome.append(f"{line.strip()[:70]} at {time.monotonic() - start:.1f} s")
    _, status, usage = os.wait4(p.pid, 0)
    shutil.rmtree(data, ignore_errors=True)
    if stopped:
        outcome.append(f"stopped over {limit_mb} MB at {stopped[0]:.1f} s")
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        outcome.append(f"the app {pb.ended(code)}")
    return usage.ru_maxrss / 1024, "; ".join(outcome)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", default=pb.APP)
    parser.add_argument("--modes", default="big,endless,trickle")
    parser.add_argument("--window", action="store_true")
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--rss-limit-mb", type=float, default=2048)
    args = parser.parse_args()
    if args.window:
        pb.need_display()
    pb.check_built(args.app, pb.SERVER)
    backend = pb.Server()
    try:
        rss, _ = run(args.app, backend.url, args.window, 3, args.rss_limit_mb)
        print(f"development backend: peak {rss:.0f} MB")
    finally:
        backend.close()
    for mode in args.modes.split(","):
        Hostile.mode = mode
        Hostile.closed_after = None
        server = Server(("127.0.0.1", 0), Hostile)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            rss, outcome = run(args.app, f"http://127.0.0.1:{server.server_address[1]}/",
                               args.window, args.seconds, args.rss_limit_mb)
            time.sleep(2.5)  # a trickle notices a closed connection at its next byte
        finally:
            server.shutdown()
        gave_up = Hostile.closed_after
        left = f"gave up after {gave_up:.1f} s" if gave_up is not None else "read it all or kept on"
        print(f"{mode}: peak {rss:.0f} MB, {left}; {outcome}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
