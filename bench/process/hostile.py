#!/usr/bin/env python3
"""What a hostile server does to the whole app: a server of this script's own on loopback
answers the start-up's globals call with a 100 MB reply, an endless chunked one, or one byte
every 2 s. For each: the app's peak resident memory, and how long after its start the start-up
screen shows its "Network Error" alert (headless, whose network waits are real time; the driver
gives up at 20 s). Beside them the same run against the development backend.

    bench/process/hostile.py [--app build/quillora] [--modes big,endless,trickle]"""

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

    def log_message(self, *args):
        pass

    def do_GET(self):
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
            else:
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
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def run(app, url):
    """(peak RSS in MB, seconds to the alert or None) of one headless run."""
    data = tempfile.mkdtemp(prefix="qv-bench-hostile-")
    script = os.path.join(data, "start.quill")
    with open(script, "w") as f:
        f.write(SCRIPT)
    start = time.monotonic()
    p = subprocess.Popen([app, "--headless", "--data-dir", os.path.join(data, "d"), "--server",
                          url, "--script", script], env=pb.app_env(False),
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    alert = None
    for line in p.stdout:
        if line.startswith("ok 2: expect-alert"):
            alert = time.monotonic() - start
    _, _, usage = os.wait4(p.pid, 0)
    shutil.rmtree(data, ignore_errors=True)
    return usage.ru_maxrss / 1024, alert


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", default=pb.APP)
    parser.add_argument("--modes", default="big,endless,trickle")
    args = parser.parse_args()
    pb.check_built(args.app, pb.SERVER)
    backend = pb.Server()
    try:
        rss, _ = run(args.app, backend.url)
        print(f"development backend: peak {rss:.0f} MB")
    finally:
        backend.close()
    for mode in args.modes.split(","):
        Hostile.mode = mode
        server = Server(("127.0.0.1", 0), Hostile)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            rss, alert = run(args.app, f"http://127.0.0.1:{server.server_address[1]}/")
        finally:
            server.shutdown()
        shown = f"{alert:.1f} s" if alert is not None else "none within the driver's 20 s"
        print(f"{mode}: peak {rss:.0f} MB, alert {shown}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
