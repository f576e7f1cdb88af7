#!/usr/bin/env bash
# web-support.sh APP SHOTS_DIR (under xvfb-run): the live chat in the app's web view runs its
# script; its "tel:" link opens the dialler, not the page; its cookie lives for the run only; a
# page that cannot load says "Error!".
source "$(dirname "$0")/lib.sh"
start_server
start_app
sign_in guru@demo.quillora
wait_request '"path":"/api/v1/orders/unassigned"' 60
sleep 1
tap 595 1145                # Help
sleep 1
tap 400 317                 # Contact Support
press_alert "Contact Support" 4   # "Live Chat"
wait_log "Web view loaded ${server_url}support/chat" 60
sleep 1
shot web-live-chat
# The connection line, on its green band, is written by the page's script only.
band=$(pixels_of web-live-chat "#D7F5E1")
[ "${band:-0}" -gt 2000 ] || fail "the chat's script line is not on screen ($band pixels of its band)"

tap_page_bottom 52          # "Call support instead", a tel: link
wait_log "Open URL: tel:+15550100" 30
sleep 1
loads=$(grep -c "Web view loaded" "$log")
[ "$loads" -eq 1 ] || fail "the page changed after the tel: link ($loads loads)"
grep -q "Web view error" "$log" && fail "the tel: link read as a failed page"
grep -q 'Alert: "Error!"' "$log" && fail "the tel: link showed an error"

# Cookies live for the run: the reload sends the one the page set...
tap 745 97                  # reload
wait_requests '"path":"/support/chat"' 2
chat_requests() { grep -F '"path":"/support/chat"' "$requests"; }
chat_requests | sed -n 1p | grep -q '"Cookie"' && fail "the first visit already had a cookie"
chat_requests | sed -n 2p | grep -q '"Cookie":"chat_session=' || fail "the reload lost the page's cookie"
# ...and nothing of the pages outlives it: the next run's visit has no cookie, nothing is stored.
restart_app                 # the stored token signs the provider in again
wait_requests '"path":"/api/v1/orders/unassigned"' 2
sleep 1
tap 595 1145                # Help
sleep 1
tap 400 317                 # Contact Support
press_alert "Contact Support" 4
wait_log "Web view loaded ${server_url}support/chat" 60
wait_requests '"path":"/support/chat"' 3
chat_requests | sed -n 3p | grep -q '"Cookie"' && fail "a cookie outlived the run"
kept=$(find "$work/home" "$work/data" \( -iname "*webengine*" -o -iname "cookies*" \
  -o -iname "local storage" -o -iname "indexeddb" \) | head -n 3)
[ -z "$kept" ] || fail "the pages left files behind: $kept"

# The backend goes away; the reload button tries again and fails.
kill $server_pid
wait $server_pid 2>/dev/null
server_pid=""
tap 745 97                  # reload
wait_alert "Error!" 60
grep -q "Web view error" "$log" || fail "no error event"
sleep 0.5
shot web-page-error-alert   # drawn over the page
answer_alert 1
sleep 0.5
shot web-page-error
echo "window: the live chat's script ran, tel: went to the dialler, its cookie lived for the run only and a failed page said Error!"
