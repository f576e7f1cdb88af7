# Helpers of the window tests (sourced; run under xvfb-run). The app runs in its real window
# against the development backend; the tests click and type with xdotool and read the app's
# log and the backend's request log.
#
#   start_server [ARGS]    the backend on a free port: $server_url, requests in $requests
#   start_app ARGS...      the app in its window with --server and a fresh data folder: $wid
#   restart_app ARGS...    ends the app and starts it again on the same folders
#   tap X Y                a click at content coordinates (the 800 x 1422 content area)
#   type_text TEXT, key NAME
#   wait_log TEXT [S]      until the app's log has TEXT (fails after S seconds, default 60)
#   wait_request TEXT [S]  the same for the backend's request log
#   count_requests TEXT, wait_requests TEXT N [S]: requests whose log line has TEXT
#   tap_page_bottom CSS_PX a click that many CSS pixels above the bottom of the screen, where
#                          the backend's pages keep their main button
#   wait_alert TITLE [S]   until the app's next alert is the one with that title (the window
#                          draws alerts in the phone screen and logs each)
#   answer_alert N         presses the Nth button of the alert up with the keyboard
#   press_alert TITLE N    wait_alert TITLE, then answer_alert N
#   shot NAME              the window as a PNG in $shots
#   fail MESSAGE           prints the message and both logs, exits 1
set -u
# shellcheck source=../../scripts/backend.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/backend.sh"
# shellcheck source=../../scripts/exit-status.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/exit-status.sh"
app=$1 shots=$2
server_bin=$(dirname "$app")/server/quillora-server
mkdir -p "$shots"
work=$(mktemp -d)
log="$work/app.log"
requests="$work/requests.log"
app_pid="" server_pid="" wid="" alerts_done=0
trap '[ -n "$app_pid" ] && kill $app_pid 2>/dev/null; [ -n "$server_pid" ] && kill $server_pid 2>/dev/null; rm -rf "$work"' EXIT

# How the app is: running, or how it ended (its exit status, the signal that ended it).
app_state() {
  if [ -z "$app_pid" ]; then
    echo "not started"
  elif kill -0 "$app_pid" 2>/dev/null; then
    echo "still running"
  else
    wait "$app_pid" 2>/dev/null
    echo "ended: $(exit_text $?)"
  fi
}

fail() {
  echo "FAIL: $*"
  echo "--- the app: $(app_state)"
  echo "--- app log"; cat "$log" 2>/dev/null | tail -n 60
  echo "--- requests"; tail -n 20 "$requests" 2>/dev/null | cut -c1-300
  exit 1
}

start_server() {
  start_backend "$server_bin" "$work/server.out" --log "$requests" "$@" ||
    fail "the development backend did not start"
  server_url=$backend_url server_pid=$backend_pid
}

start_app() {
  # ./test runs everything with the offscreen platform; these need the real X server.
  # A home of its own, so a test can see what the app leaves behind.
  mkdir -p "$work/home"
  env -u QT_QPA_PLATFORM HOME="$work/home" "$app" --data-dir "$work/data" --server "$server_url" \
    --map-tiles "${server_url}tiles/{z}/{x}/{y}.png" --map-attribution "Development tiles" \
    "$@" >"$log" 2>&1 &
  app_pid=$!
  alerts_done=0
  # A loaded machine may take a while to map the window.
  for _ in $(seq 1 600); do
    wid=$(xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    kill -0 $app_pid 2>/dev/null || fail "the app ended before its window appeared"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window appeared"
  find_window
}

# Ends the app (as the system would) and starts it again on the same data folder and home.
restart_app() {
  kill $app_pid 2>/dev/null
  wait $app_pid 2>/dev/null
  mv "$log" "$log.before"
  start_app "$@"
}

# The window is made again when its first web view arrives (it starts drawing with OpenGL):
# every use looks it up afresh.
find_window() {
  local found
  for _ in $(seq 1 50); do
    found=$(xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null | head -n 1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || fail "the window went away"
  wid=$found
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  win_w=$WIDTH win_h=$HEIGHT
  # The phone screen (1080 x 1920 pixels) is letterboxed into the window.
  screen_w=$win_w screen_h=$((win_w * 1920 / 1080))
  if [ $screen_h -gt $win_h ]; then screen_h=$win_h screen_w=$((win_h * 1080 / 1920)); fi
  screen_x=$(((win_w - screen_w) / 2)) screen_y=$(((win_h - screen_h) / 2))
}

tap() {
  find_window
  local x=$((screen_x + $1 * screen_w / 800)) y=$((screen_y + $2 * screen_h / 1422))
  xdotool mousemove --window "$wid" $x $y click 1
  sleep 0.3
}

type_text() { xdotool type --delay 30 "$1"; sleep 0.2; }
key() { xdotool key "$1"; sleep 0.2; }

wait_log() {
  local seconds=${2:-60}
  for _ in $(seq 1 $((seconds * 10))); do
    grep -qF -- "$1" "$log" && return 0
    kill -0 $app_pid 2>/dev/null || fail "the app ended while waiting for: $1"
    sleep 0.1
  done
  fail "the app's log never said: $1"
}

wait_request() {
  local seconds=${2:-60}
  for _ in $(seq 1 $((seconds * 10))); do
    grep -qF -- "$1" "$requests" && return 0
    sleep 0.1
  done
  fail "the backend was never asked for: $1"
}

count_requests() { grep -cF -- "$1" "$requests" 2>/dev/null || true; }

wait_requests() {
  local seconds=${3:-60}
  for _ in $(seq 1 $((seconds * 10))); do
    [ "$(count_requests "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "the backend was asked for $1 only $(count_requests "$1") times, not $2"
}

# Pages are laid out 412 CSS pixels wide (a phone's width), whatever the window's size.
tap_page_bottom() {
  find_window
  local x=$((screen_x + screen_w / 2)) y=$((screen_y + screen_h - $1 * screen_w / 412))
  xdotool mousemove --window "$wid" $x $y click 1
  sleep 0.3
}

wait_alert() {
  local seconds=${2:-30} next
  for _ in $(seq 1 $((seconds * 10))); do
    next=$(grep '^Alert: "' "$log" | sed -n "$((alerts_done + 1))p")
    if [ -n "$next" ]; then
      alerts_done=$((alerts_done + 1))
      [[ "$next" == "Alert: \"$1\" ("* ]] && return 0
      fail "the alert that came is not $1: $next"
    fi
    kill -0 $app_pid 2>/dev/null || fail "the app ended while waiting for the alert $1"
    sleep 0.1
  done
  fail "no alert titled $1 appeared"
}

# The first button is in the focus ring when an alert comes: Tab moves the ring on.
answer_alert() {
  find_window
  xdotool windowfocus "$wid"
  sleep 0.3
  local i
  for ((i = 1; i < $1; i++)); do xdotool key Tab; done
  xdotool key Return
  sleep 0.3
}

press_alert() {
  wait_alert "$1"
  answer_alert "$2"
}

shot() {
  find_window
  xwd -id "$wid" -silent | convert xwd:- "$shots/$1.png" 2>/dev/null || fail "no screenshot $1"
}

# Signs in with the demo password from the welcome screen.
sign_in() {
  wait_log "successfully validated" 60
  sleep 1
  tap 210 1216          # "Log in"
  sleep 1
  tap 400 511           # e-mail
  type_text "$1"
  tap 400 699           # password
  type_text demo1234
  tap 565 1159          # the login button
}

# The web-map tile (z/x/y) that holds a place.
tile_of() {
  awk -v lat="$1" -v lon="$2" -v z="$3" 'BEGIN {
    pi = atan2(0, -1); n = 2 ^ z; r = lat * pi / 180
    x = int((lon + 180) / 360 * n)
    y = int((1 - log(sin(r) / cos(r) + 1 / cos(r)) / pi) / 2 * n)
    printf "%d/%d/%d", z, x, y }'
}

# Pixels of the last screenshot NAME in one exact colour (#RRGGBB).
pixels_of() {
  convert "$shots/$1.png" -fill black +opaque "$2" -fill white -opaque "$2" \
    -format "%[fx:int(mean*w*h)]" info:
}
