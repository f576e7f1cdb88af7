#!/usr/bin/env bash
# keyboard-sign-in.sh APP SHOTS_DIR (under xvfb-run): signs in with the keyboard alone. Tab moves
# the focus ring (the app logs where it is), Return presses what it holds, typing goes into the
# field in the ring. No click is made.
source "$(dirname "$0")/lib.sh"

# Tab until the ring holds WHAT (`button "Log in"`); fails after 15 presses.
tab_to() {
  for _ in $(seq 1 15); do
    xdotool key --window "$wid" Tab
    sleep 0.3
    [ "$(grep 'Keyboard focus:' "$log" | tail -n 1)" = "Keyboard focus: $1" ] && return 0
  done
  fail "Tab never reached $1 (last: $(grep 'Keyboard focus:' "$log" | tail -n 1))"
}

start_server
start_app
wait_log "successfully validated" 60
sleep 1
find_window
xdotool windowfocus "$wid"
sleep 0.3

tab_to 'button "Log in"'
shot keyboard-focus-ring
xdotool key --window "$wid" Return
tab_to 'field "Type your email here"'
xdotool type --window "$wid" --delay 30 guru@demo.quillora
tab_to 'field "Password"'
xdotool type --window "$wid" --delay 30 demo1234
tab_to 'button "Log in"'
shot keyboard-login-button
xdotool key --window "$wid" Return
wait_request users/login 30
wait_request '"path":"/api/v1/orders/unassigned"' 60
sleep 1
shot keyboard-signed-in
echo "keyboard sign-in: the dashboard is reached with Tab, typing and Return"
