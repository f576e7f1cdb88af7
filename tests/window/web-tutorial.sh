#!/usr/bin/env bash
# web-tutorial.sh APP SHOTS_DIR (under xvfb-run): the trainee, held at the guide, completes the
# required tutorial inside the app's web view (the page's "Mark as complete" is its script's
# work) and may then leave the guide for the dashboard.
source "$(dirname "$0")/lib.sh"
start_server
start_app
sign_in trainee@demo.quillora
# The dashboard's gate asks for the tutorials, then the guide it sends the trainee to.
wait_requests '"path":"/api/v1/training/list"' 2
sleep 1
tap 400 635                 # the "Safety first" row
wait_log "Web views: Qt WebEngine" 60
wait_log "Web view loaded http://127.0.0.1" 60
grep -q "Web view loaded ${server_url}training/page/" "$log" || fail "the tutorial page did not load"
sleep 1
shot web-tutorial-page
tap_page_bottom 52          # "Mark as complete", a button only the page's script shows
wait_request '"via":"script"' 30
grep -F '"via":"script"' "$requests" | grep -q '"status":200' || fail "the completion was refused"
sleep 1
shot web-tutorial-completed
lists=$(count_requests '"path":"/api/v1/training/list"')
# The back key while the page has the keyboard: back to the guide, which asks again.
key Escape
wait_requests '"path":"/api/v1/training/list"' $((lists + 1))
sleep 1
shot web-tutorial-guide
unassigned=$(count_requests '"path":"/api/v1/orders/unassigned"')
tap 90 97                   # back: the guide now lets the trainee go
wait_requests '"path":"/api/v1/orders/unassigned"' $((unassigned + 1)) 30
sleep 1
if xdotool search --onlyvisible --name '^Not so fast...$' >/dev/null 2>&1; then
  fail "the guide still held the trainee"
fi
grep -q "Web view error" "$log" && fail "a page failed"
shot web-tutorial-dashboard
echo "window: the tutorial was completed in the web view and the guide let the trainee go"
