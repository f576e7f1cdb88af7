#!/usr/bin/env bash
# run-twice.sh APP FIRST SECOND SHOTS_DIR: runs two driver scripts one after the other as two
# starts of the app on the same data folder, against one development backend. Both must pass.
set -uo pipefail
app=$1 first=$2 second=$3 shots=$4
data=$(mktemp -d)
trap 'rm -rf "$data"; [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null' EXIT
server=$(dirname "$app")/server/quillora-server
out=$(mktemp -p "$data" server.XXXX)
"$server" --port 0 >"$out" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$out" | head -n 1)
  [ -n "$url" ] && break
  sleep 0.05
done
[ -n "${url:-}" ] || { echo "FAIL line 0: the development backend did not start"; cat "$out"; exit 1; }
app_data="$data/app"
mkdir -p "$app_data"
for script in "$first" "$second"; do
  echo "== $(basename "$script")"
  result=$("$app" --headless --script "$script" --shots "$shots" --data-dir "$app_data" \
    --server "$url" 2>&1)
  echo "$result"
  echo "$result" | grep -q '^PASS' || { echo "FAIL line 0: $(basename "$script") did not pass"; exit 1; }
done
echo "BOTH PASS"
