#!/usr/bin/env bash
# window-check.sh APP SHOTS_DIR (run under xvfb-run): opens the gallery in its window, clicks
# the overlay button with the mouse, saves a screenshot and leaves with Escape.
set -u
app=$1 shots=$2
# shellcheck source=../../scripts/exit-status.sh
source "$(dirname "$0")/../../scripts/exit-status.sh"
mkdir -p "$shots"
data=$(mktemp -d)
log="$data/app.log"
# ./test runs everything with the offscreen platform; this one needs the real X server.
env -u QT_QPA_PLATFORM "$app" --gallery --data-dir "$data" >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$data"' EXIT
wid=""
# A loaded machine (tests run in parallel) may take a while to map the window.
for _ in $(seq 1 600); do
  wid=$(xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.1
done
if [ -z "$wid" ]; then
  echo "no window appeared; windows named Quillora: $(xdotool search --name Quillora 2>&1 | tr '\n' ' ')"
  if kill -0 $pid 2>/dev/null; then
    echo "the app is still running"
  else
    wait $pid
    echo "the app has ended: $(exit_text $?)"
  fi
  cat "$log"
  exit 1
fi
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The overlay button sits at content (640, 1026) of the 800 x 1422 content area.
xdotool mousemove --window "$wid" $((WIDTH * 640 / 800)) $((HEIGHT * 1026 / 1422)) click 1
sleep 1
xwd -id "$wid" -silent | convert xwd:- "$shots/window-overlay.png" 2>/dev/null || true
grep -q "Gallery: overlay opened" "$log" || { echo "the click did not reach the button"; cat "$log"; exit 1; }
xdotool key --window "$wid" Escape
for _ in $(seq 1 50); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then echo "Escape did not leave the app"; exit 1; fi
wait $pid
rc=$?
[ $rc -eq 0 ] || { echo "the app left with $(exit_text $rc)"; cat "$log"; exit 1; }
echo "window runtime: click and Escape work"
