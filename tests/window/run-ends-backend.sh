#!/usr/bin/env bash
# run-ends-backend.sh APP SHOTS_DIR (under xvfb-run): what ./run starts (scripts/run-app, on the
# build that is there) leaves no development backend behind when the app ends, whichever way it
# ends: its window closed, Ctrl-C in the terminal, SIGTERM to ./run, SIGTERM to the app.
source "$(dirname "$0")/lib.sh"
run_app="$(dirname "$0")/../../scripts/run-app"
build=$(dirname "$app")
runner_pid="" backend=""

# Starts run-app in a process group of its own (as a terminal's foreground job) and waits for
# its window: $runner_pid, $backend (the backend's process) and $wid.
start_run() {
  : >"$log"
  setsid env -u QT_QPA_PLATFORM "$run_app" "$build" --data-dir "$work/data" >"$log" 2>&1 &
  runner_pid=$!
  app_pid=$runner_pid  # lib.sh's clean-up ends it if the test fails
  for _ in $(seq 1 600); do
    wid=$(xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    kill -0 $runner_pid 2>/dev/null || fail "run-app ended before the window came"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window appeared"
  backend=$(pgrep -P $runner_pid -x quillora-server)
  [ -n "$backend" ] || fail "run-app started no backend"
  grep -qF "Development backend: http://127.0.0.1:" "$log" || fail "run-app did not say where the backend is"
}

# The runner and the backend have ended within 10 s.
expect_all_gone() {
  for _ in $(seq 1 100); do
    kill -0 $runner_pid 2>/dev/null || kill -0 $backend 2>/dev/null || break
    sleep 0.1
  done
  kill -0 $runner_pid 2>/dev/null && fail "$1: run-app is still running"
  kill -0 $backend 2>/dev/null && { kill $backend; fail "$1: the backend was left running"; }
  wait $runner_pid 2>/dev/null
  app_pid=""
  echo "ok: $1"
}

start_run
"$(dirname "$0")/close-window.py" "$wid"
expect_all_gone "the window closed"

start_run
kill -INT -- -$runner_pid  # what Ctrl-C sends: the whole foreground group
expect_all_gone "Ctrl-C"

start_run
kill -TERM $runner_pid
expect_all_gone "SIGTERM to run"

start_run
kill -TERM "$(pgrep -P $runner_pid -x quillora)"
expect_all_gone "SIGTERM to the app"
echo "run: the development backend ends with the app, every way"
