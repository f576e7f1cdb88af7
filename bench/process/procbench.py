"""What the whole-process benchmarks share: the build's programs, the development backend, data
folders with a signed-in provider, processes watched through their frame log, and /proc."""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("QUILLORA_BUILD_DIR", os.path.join(ROOT, "build"))
APP = os.path.join(BUILD, "quillora")
SERVER = os.path.join(BUILD, "server", "quillora-server")
EMPTY_QT_APP = os.path.join(BUILD, "bench", "process", "bench_empty_qt_app")
EMPTY_WEB_VIEW = os.path.join(BUILD, "bench", "process", "bench_empty_web_view")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

DASHBOARD = "src.ui.dashboard.DashboardView"
GUIDE = "src.ui.guide.GuideView"
WELCOME = "welcome"


def need_display():
    """Runs this script again under xvfb-run when there is no X display."""
    if os.environ.get("DISPLAY"):
        return
    if not shutil.which("xvfb-run"):
        sys.exit("no X display and no xvfb-run: install xvfb")
    # -noreset: a server that resets when its last client leaves fails the next app now and
    # then, and the benchmarks start one app after another.
    os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -noreset",
                           sys.executable, *sys.argv])


def check_built(*programs):
    for p in programs:
        if not os.access(p, os.X_OK):
            sys.exit(f"{p} is missing: build first (scripts/build)")


def ended(returncode):
    """How a process ended, from its return code (negative: the signal that ended it).
        0 -> "exit status 0"     -11 -> "ended by signal 11 (SIGSEGV)"     None -> "still running"
    """
    if returncode is None:
        return "still running"
    if returncode < 0:
        try:
            name = signal.Signals(-returncode).name
        except ValueError:
            name = "?"
        return f"ended by signal {-returncode} ({name})"
    return f"exit status {returncode}"


def median(values):
    return statistics.median(values) if values else float("nan")


class Server:
    """The development backend on a free loopback port."""

    def __init__(self, args=(), binary=SERVER):
        self.proc = subprocess.Popen([binary, "--port", "0", *args], stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
        self.url = None
        for line in self.proc.stdout:
            if line.startswith("listening on "):
                self.url = line.split()[-1]
                break
        if not self.url:
            sys.exit("the development backend did not start")
        threading.Thread(target=self.proc.stdout.read, daemon=True).start()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def app_env(window):
    env = dict(os.environ, QUILLORA_FRAME_LOG="1")
    if window:
        env.pop("QT_QPA_PLATFORM", None)
        # No desktop keyring: the keystore takes its private file at once.
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    else:
        env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def data_dir(server, email=None, password="demo1234"):
    """A fresh data folder; with email, a provider signed in through the app (headless), so the
    next start finds a stored token."""
    d = tempfile.mkdtemp(prefix="qv-bench-")
    if email is None:
        return d
    script = os.path.join(d, "sign-in.quill")
    with open(script, "w") as f:
        f.write("settle\ntap login@3x.png\nsettle\n"
                f"type 1 {email}\ntype 2 {password}\ntap loginBtn@3x.png\nsettle\n")
    r = subprocess.run([APP, "--headless", "--script", script, "--data-dir", d,
                        "--server", server.url], env=app_env(False), capture_output=True,
                       text=True)
    os.remove(script)
    if r.returncode != 0:
        sys.exit(f"signing in {email} failed (the app's {ended(r.returncode)}):\n"
                 f"{r.stdout}{r.stderr}")
    return d


class Watched:
    """A process whose standard output lines (with_log: and its log, standard error) are kept
    with the time they arrived."""

    def __init__(self, argv, env, with_log=False):
        self.started = time.monotonic()
        self.proc = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE if with_log else subprocess.DEVNULL,
                                     text=True, bufsize=1)
        self.lines = []
        self.cond = threading.Condition()
        threading.Thread(target=self._read, args=(self.proc.stdout, True), daemon=True).start()
        if with_log:
            threading.Thread(target=self._read, args=(self.proc.stderr, False),
                             daemon=True).start()

    def _read(self, stream, main):
        for line in stream:
            with self.cond:
                self.lines.append((time.monotonic(), line.rstrip("\n")))
                self.cond.notify_all()
        if main:
            with self.cond:
                self.lines.append((time.monotonic(), None))  # end of output
                self.cond.notify_all()

    def wait_for(self, predicate, timeout=30):
        """Seconds from the start to the first line that satisfies predicate, or None."""
        deadline = time.monotonic() + timeout
        with self.cond:
            seen = 0
            while True:
                for t, line in self.lines[seen:]:
                    if line is None:
                        return None
                    if predicate(line):
                        return t - self.started
                seen = len(self.lines)
                left = deadline - time.monotonic()
                if left <= 0 or not self.cond.wait(left):
                    if time.monotonic() >= deadline:
                        return None

    def frames(self):
        with self.cond:
            return sum(1 for _, l in self.lines if l and l.startswith("frame "))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def frame_of(scene):
    return lambda line: line.startswith("frame ") and line.split(" ", 2)[2] == scene


def cpu_seconds(pid):
    """User plus system time of the whole process (every thread) so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def context_switches(pid):
    """Voluntary and involuntary switches of every thread: how often the process woke."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if "ctxt_switches:" in line:
                        total += int(line.split()[-1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def main_thread_switches(pid):
    """Context switches of the main thread alone: how often the app's loop woke."""
    with open(f"/proc/{pid}/task/{pid}/status") as f:
        return sum(int(line.split()[-1]) for line in f if "ctxt_switches:" in line)


class AppWindow:
    """The app's window under X, clicked at content coordinates (the 800 x 1422 content area
    letterboxed into the window) with xdotool, as tests/window/lib.sh does."""

    def __init__(self, name="^Quillora$"):
        if not shutil.which("xdotool"):
            sys.exit("xdotool is missing: install it")
        self.name = name

    def _find(self):
        # The window is made again at the first web view: look it up every time.
        for _ in range(50):
            wid = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", self.name],
                                 capture_output=True, text=True).stdout.split()
            if wid:
                return wid[0]
            time.sleep(0.1)
        sys.exit("the app's window is not there")

    def tap(self, x, y):
        wid = self._find()
        geo = dict(kv.split("=") for kv in subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True,
            text=True).stdout.split())
        w, h = int(geo["WIDTH"]), int(geo["HEIGHT"])
        sw, sh = w, w * 1920 // 1080
        if sh > h:
            sw, sh = h * 1080 // 1920, h
        sx, sy = (w - sw) // 2, (h - sh) // 2
        subprocess.run(["xdotool", "mousemove", "--window", wid, str(sx + x * sw // 800),
                        str(sy + y * sh // 1422), "click", "1"])

    def answer_alert(self, button):
        """Presses the button-th button (1-based) of the alert up, with the keyboard: the window
        draws alerts in the phone screen."""
        wid = self._find()
        subprocess.run(["xdotool", "windowfocus", wid])
        time.sleep(0.3)
        for _ in range(button - 1):
            subprocess.run(["xdotool", "key", "Tab"])
        subprocess.run(["xdotool", "key", "Return"])


def alert_line(title):
    """The app's log line of an alert with that title (the window logs each alert it shows)."""
    return lambda line: line.startswith(f'Alert: "{title}" (')


def screenshot(window_name, path):
    """Saves the window as PNG (xwd and ImageMagick); False when either is missing."""
    if not (shutil.which("xdotool") and shutil.which("xwd") and shutil.which("convert")):
        return False
    wid = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", window_name],
                         capture_output=True, text=True).stdout.split()
    if not wid:
        return False
    xwd = subprocess.run(["xwd", "-id", wid[0], "-silent"], capture_output=True)
    subprocess.run(["convert", "xwd:-", path], input=xwd.stdout)
    return os.path.exists(path)
