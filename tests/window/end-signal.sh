#!/usr/bin/env bash
# end-signal.sh APP SHOTS_DIR (under xvfb-run): an app ended by the system (SIGTERM) leaves as on
# a close: it saves its data and exits cleanly, so the next start loads what it kept.
source "$(dirname "$0")/lib.sh"
start_server
start_app
wait_log "successfully validated" 60
grep -qF "Loading: no save file yet" "$log" || fail "a first start did not say that there is no save file yet"
kill -TERM $app_pid
wait $app_pid
rc=$?
app_pid=""
[ $rc -eq 0 ] || fail "the app ended by SIGTERM left with $(exit_text $rc)"
grep -qF "Saving: ok!" "$log" || fail "the app ended by SIGTERM did not save"
[ -s "$work/data/documents/qv-app" ] || fail "no save file after SIGTERM"
mv "$log" "$log.before"
start_app
wait_log "Loading: ok!" 60
echo "window runtime: SIGTERM saves and the next start loads it"
