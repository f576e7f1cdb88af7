#!/usr/bin/env bash
# alert-keyboard.sh APP SHOTS_DIR (under xvfb-run): a native alert in the window is drawn as the
# phone draws it, inside the phone screen over a dimmed screen, and is answered by the keyboard:
# Tab moves among its buttons, Return presses one, Escape cancels it (and is not the back key,
# which would leave the gallery).
source "$(dirname "$0")/lib.sh"

# The colour of the last shot NAME at content (X, Y), as RRGGBB.
colour_at() {
  local x=$((screen_x + $2 * screen_w / 800)) y=$((screen_y + $3 * screen_h / 1422))
  convert "$shots/$1.png" -format "%[hex:p{$x,$y}]" info: | cut -c1-6
}

start_server
start_app --gallery
sleep 1
shot alert-before
title_before=$(colour_at alert-before 30 40)
tap 620 1211                # "Say hello"
wait_log 'Alert: "Hello" (Ok, Again)' 10
sleep 0.5
shot window-gallery-alert
# The screen is dimmed behind the alert; its card is white in the middle of the phone screen.
[ "$(colour_at window-gallery-alert 30 40)" != "$title_before" ] || fail "the screen behind the alert is not dimmed"
[ "$(colour_at window-gallery-alert 400 650)" = FFFFFF ] || fail "no alert card in the middle of the phone screen"

xdotool windowfocus "$wid"
sleep 0.2
key Tab                     # from "Ok" to "Again"
key Return
wait_log "Gallery: Alert answered with button 2" 10

tap 620 1211
for _ in $(seq 1 50); do
  [ "$(grep -c 'Alert: "Hello"' "$log")" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c 'Alert: "Hello"' "$log")" -ge 2 ] || fail "the alert did not open again"
key Escape
wait_log "Gallery: Alert cancelled" 10
sleep 0.5
kill -0 $app_pid 2>/dev/null || fail "Escape on the alert left the app"
shot alert-cancelled
[ "$(colour_at alert-cancelled 30 40)" = "$title_before" ] || fail "the dim stayed after Escape"
echo "window: the alert is drawn in the phone screen and answered with Tab, Return and Escape"
