#!/usr/bin/env bash
# landscape-letterbox.sh APP SHOTS_DIR (under xvfb-run): a landscape window (--device 1920x1080)
# shows the phone's portrait screen centred in it, with bars either side, not the screens laid
# out on a wide canvas.
source "$(dirname "$0")/lib.sh"
start_server
start_app --device 1920x1080
wait_log "Window: 1920 x 1080, the phone screen 608 x 1080 letterboxed in it" 10
wait_log "successfully validated" 60
sleep 1
find_window
[ "$win_w" -gt "$win_h" ] || fail "the window is not landscape: ${win_w}x$win_h"
shot window-landscape
colour() { convert "$shots/window-landscape.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
# Bars beside the phone screen, the welcome screen inside it.
phone_w=$((win_h * 608 / 1080)) left=$(((win_w - win_h * 608 / 1080) / 2))
for x in 2 $((left - 3)) $((left + phone_w + 3)) $((win_w - 2)); do
  [ "$(colour $x $((win_h / 2)))" = 202024 ] || fail "no bar at x $x: $(colour $x $((win_h / 2)))"
done
for x in $((left + 5)) $((left + phone_w / 2)) $((left + phone_w - 5)); do
  [ "$(colour $x $((win_h / 2)))" != 202024 ] || fail "the phone screen is not at x $x"
done
echo "window: a landscape window letterboxes the phone's portrait screen"
