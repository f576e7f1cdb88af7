#!/usr/bin/env bash
# run-script.sh APP SCRIPT SHOTS_DIR: runs one driver script headless in a fresh data folder.
# A script whose first line is "# needs: server" gets the development backend on a free
# loopback port, passed to the app as --server. A line "# args: ..." adds arguments for the app,
# a line "# server-args: ..." arguments for the backend (faults, for example).
set -uo pipefail
app=$1 script=$2 shots=$3
data=$(mktemp -d)
trap 'rm -rf "$data"; [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null' EXIT
args=(--headless --script "$script" --shots "$shots" --data-dir "$data")
extra=$(grep -m 1 '^# args: ' "$script" | sed 's/^# args: //')
if [ -n "$extra" ]; then
  read -r -a more <<<"$extra"
  args+=("${more[@]}")
fi
if head -n 1 "$script" | grep -q '^# needs: server'; then
  server=$(dirname "$app")/server/quillora-server
  out="$data/server.out"
  server_args=()
  sextra=$(grep -m 1 '^# server-args: ' "$script" | sed 's/^# server-args: //')
  [ -n "$sextra" ] && read -r -a server_args <<<"$sextra"
  "$server" --port 0 "${server_args[@]}" >"$out" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do
    url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$out" | head -n 1)
    [ -n "$url" ] && break
    sleep 0.05
  done
  [ -n "${url:-}" ] || { echo "FAIL line 0: the development backend did not start"; cat "$out"; exit 1; }
  args+=(--server "$url")
fi
"$app" "${args[@]}"
