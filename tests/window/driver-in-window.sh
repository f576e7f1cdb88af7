#!/usr/bin/env bash
# driver-in-window.sh APP SHOTS_DIR (under xvfb-run): driver scripts run in the app's real window
# in real time, against the development backend. Two e2e scripts pass there as they do headless;
# their shots are the phone screen as the window shows it (the real editors, the alert drawn
# over a dimmed screen); in a letterboxed window taps land where they should, a shot is the
# phone screen alone, and the first failure ends the run with exit code 1.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=../../scripts/backend.sh
source "$root/scripts/backend.sh"
app=$1 shots=$2
work=$(mktemp -d)
trap 'stop_backend; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# Each run is bounded: a script the window ignored would leave the app running.
for name in app-tour login-wrong-password; do
  out=$(timeout 60 "$root/tests/e2e/run-script.sh" --window "$app" "$shots/driver-$name" \
    "$root/tests/e2e/$name.quill" 2>&1)
  status=$?
  echo "$out" | grep -E '^(ok|FAIL|PASS|== the app)'
  [ $status -eq 0 ] || fail "$name did not pass in the window (exit $status)"
  echo "$out" | grep -q "in the window, in real time" || fail "$name did not run in the window"
done

size() { identify -format "%wx%h" "$1"; }
colour() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
brightness() { convert "$1" -format "%[fx:int(255*p{$2,$3}.intensity)]" info:; }
# The phone screen at the window's size (900 pixels tall here), not the headless 1080 x 1920.
for png in "$shots"/driver-app-tour/*.png; do
  [ "$(size "$png")" = 506x900 ] || fail "$(basename "$png") is $(size "$png"), not the window's 506x900"
done
# The alert in the shot: its white card in the middle, the screen around it dimmed.
support=$shots/driver-app-tour/06-support.png
[ "$(colour "$support" 253 440)" = FFFFFF ] || fail "no alert card in the support shot"
[ "$(brightness "$support" 253 820)" -lt 160 ] || fail "the screen behind the alert is not dimmed"

# A landscape window: the phone screen is letterboxed; the tap reaches the login button, a wait
# is real time with Qt's events running (the backend's answer comes within it), the shot is
# portrait, and the failing line ends the run.
cat >"$work/letterboxed.quill" <<'EOF'
settle
tap login@3x.png
settle
expect-scene src.ui.login.LoginView
type 1 guru@demo.quillora
type 2 wrong-password
tap loginBtn@3x.png
wait 1000
expect-text "Please check your email and password."
shot letterboxed-login
expect-scene nowhere
expect-scene src.ui.login.LoginView
EOF
start_backend "$(dirname "$app")/server/quillora-server" "$work/server.out" ||
  fail "the development backend did not start"
env -u QT_QPA_PLATFORM timeout 60 "$app" --script "$work/letterboxed.quill" \
  --shots "$shots/driver-letterboxed" --data-dir "$work/data" --server "$backend_url" \
  --device 1600x900 >"$work/out" 2>&1
status=$?
grep -E '^(ok|FAIL|PASS)' "$work/out"
[ $status -eq 1 ] || fail "a failed script ended with exit code $status, not 1"
grep -q '^ok 4: expect-scene src.ui.login.LoginView' "$work/out" || fail "the tap missed in the letterboxed window"
grep -q '^ok 9: expect-text' "$work/out" || fail "the wait did not let the backend answer"
grep -q '^FAIL line 11: expected scene nowhere, current scene is src.ui.login.LoginView$' "$work/out" ||
  fail "no FAIL line for line 11"
grep -q '^ok 12\|^PASS' "$work/out" && fail "the script went on after its failure"
# The window is 1216 x 684 here: the phone screen in it is 384.75 pixels wide, no bar beside it.
letterboxed=$(size "$shots/driver-letterboxed/letterboxed-login.png")
[[ "$letterboxed" =~ ^38[45]x684$ ]] || fail "the letterboxed shot is $letterboxed, not the phone screen's 385x684"
[ "$(colour "$shots/driver-letterboxed/letterboxed-login.png" 0 342)" != 202024 ] ||
  fail "the letterboxed shot has the window's bar in it"
echo "window: the driver's scripts run in the window in real time; shots show it as it is"
