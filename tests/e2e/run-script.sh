#!/usr/bin/env bash
# run-script.sh APP SHOTS_DIR SCRIPT [SCRIPT...]: runs driver scripts headless, one start of the
# app each, one after the other on one fresh data folder (so a second script sees what the
# first stored). Every script must pass. When a script's first line is "# needs: server", the
# development backend runs on a free loopback port for all of them, passed as --server. A line
# "# args: ..." in a script adds arguments for its start of the app; "# server-args: ..." in
# the first script that needs the backend adds arguments for the backend (faults, for example).
# With --window first (under an X server), the scripts run in the app's window in real time.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/backend.sh
source "$root/scripts/backend.sh"
# shellcheck source=../../scripts/exit-status.sh
source "$root/scripts/exit-status.sh"
runtime=(--headless)
if [ "$1" = --window ]; then
  runtime=()
  unset QT_QPA_PLATFORM # ./test runs everything offscreen; the window needs the X server
  shift
fi
app=$1 shots=$2
shift 2
data=$(mktemp -d)
trap 'stop_backend; rm -rf "$data"' EXIT
# The words after "# NAME: " on the script's first such line.
header_words() {
  local line
  line=$(grep -m 1 "^# $2: " "$1" | sed "s/^# $2: //")
  words=()
  [ -n "$line" ] && read -r -a words <<<"$line"
  return 0
}
server_args=()
for script in "$@"; do
  if head -n 1 "$script" | grep -q '^# needs: server'; then
    header_words "$script" server-args
    if ! start_backend "$(dirname "$app")/server/quillora-server" "$data/server.out" \
      "${words[@]}"; then
      echo "FAIL line 0: the development backend did not start"
      exit 1
    fi
    server_args=(--server "$backend_url")
    break
  fi
done
mkdir -p "$data/app"
for script in "$@"; do
  header_words "$script" args
  args=("${runtime[@]}" --script "$script" --shots "$shots" --data-dir "$data/app" "${server_args[@]}"
    "${words[@]}")
  [ $# -gt 1 ] && echo "== $(basename "$script")"
  result=$("$app" "${args[@]}" 2>&1)
  status=$?
  echo "$result"
  echo "== the app's $(exit_text $status)"
  if [ $status -ne 0 ] || ! echo "$result" | grep -q '^PASS'; then
    echo "FAIL line 0: $(basename "$script") did not pass"
    exit 1
  fi
done
