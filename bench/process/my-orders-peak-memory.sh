#!/usr/bin/env bash
# Peak resident memory of a whole run of the headless app that signs in and opens my orders
# with 10,000 extra orders of the demo provider (the backend's --extra-orders), searches them
# and switches tabs; beside it the same run that stops at the dashboard. Every frame is drawn,
# as the window draws them (the headless runtime draws frames only when they are logged).
# Budget: 150 MB; the goal for 10,000 orders in the window is 100 MB (bench/process/my-orders.py).
#
#   bench/process/my-orders-peak-memory.sh [BUILD_DIR] [EXTRA_ORDERS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/exit-status.sh
source "$root/scripts/exit-status.sh"
build=${1:-$root/build}
extra=${2:-10000}
work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT

"$build/server/quillora-server" --port 0 --extra-orders "$extra" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 1 600); do
  url=$(sed -n 's|^listening on \(http://[^ ]*\)$|\1|p' "$work/server.log")
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "the backend did not start" >&2; exit 1; }

signin='settle
tap login@3x.png
settle
type 1 guru@demo.quillora
type 2 demo1234
tap loginBtn@3x.png
settle
expect-scene src.ui.dashboard.DashboardView'
printf '%s\n' "$signin" >"$work/dashboard.quill"
printf '%s\n%s\n' "$signin" 'tap "My Orders"
settle
expect-scene src.ui.myOrders.ordersView
expect-text "Open Orders"
type Search jane
submit Search
tap "Order History"
settle' >"$work/my-orders.quill"

peak() {
  rm -rf "$work/data"
  QT_QPA_PLATFORM=offscreen QUILLORA_FRAME_LOG=1 /usr/bin/time -f '%M' -o "$work/rss" \
    "$build/quillora" --headless --data-dir "$work/data" --server "$url" --script "$1" \
    >"$work/run.log" 2>&1 || {
    status=$?
    cat "$work/run.log" >&2
    echo "the app failed: $(exit_text $status)" >&2
    exit 1
  }
  grep -q '^frame ' "$work/run.log" || { echo "no frame was drawn" >&2; exit 1; }
  echo $(( $(cat "$work/rss") / 1024 ))
}
echo "dashboard: $(peak "$work/dashboard.quill") MB peak"
echo "my orders with $extra extra orders: $(peak "$work/my-orders.quill") MB peak (budget 150 MB)"
