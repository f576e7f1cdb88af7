#!/usr/bin/env bash
# map-gallery.sh APP SHOTS_DIR (under xvfb-run): the engine gallery's map page is Leaflet in the
# window's browser engine, on the development backend's tiles, with its marker where it was
# put; a drag pans it, a double tap zooms it, and it hides while a popup is up.
source "$(dirname "$0")/lib.sh"
start_server
start_app --gallery
sleep 1
tap 440 1372                # "Map"
wait_log "Map view: centre 39.80170,-89.64370 zoom" 60
# The page may report its state before the marker is on it.
wait_log "markers 39.80170,-89.64370" 30
shown=$(grep -m 1 "^Map view: .* markers 39.80170,-89.64370" "$log") ||
  fail "the page shows no marker at 12 Main St"
zoom=$(sed -E 's/.* zoom ([0-9]+).*/\1/' <<<"$shown")
# The tile under the marker came from the development backend.
wait_request "\"path\":\"/tiles/$(tile_of 39.8017 -89.6437 "$zoom").png\"" 30
sleep 1
shot map-gallery
land=$(pixels_of map-gallery "#EEECE5")
[ "$land" -gt 20000 ] || fail "the map's tiles are not on screen ($land pixels of land)"

# A drag to the right pans the map west.
find_window
cx=$((screen_x + screen_w / 2)) cy=$((screen_y + screen_h / 2))
xdotool mousemove --window "$wid" $cx $cy mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$wid" $((cx + step * 30)) $((cy + step * 10))
  sleep 0.05
done
xdotool mouseup 1
wait_log "Map view moved: " 30
moved=$(grep "^Map view moved: " "$log" | tail -n 1)
lon=$(sed -E 's/.*centre [0-9.-]+,([0-9.-]+) .*/\1/' <<<"$moved")
awk -v a="$lon" 'BEGIN { exit !(a < -89.6440) }' || fail "the drag did not pan west: $moved"

# A double tap zooms in one step.
xdotool mousemove --window "$wid" $cx $cy click --repeat 2 --delay 100 1
for _ in $(seq 1 100); do
  grep -q "^Map view moved: .* zoom $((zoom + 1))," "$log" && break
  sleep 0.1
done
grep -q "^Map view moved: .* zoom $((zoom + 1))," "$log" || fail "the double tap did not zoom in"

# The map hides while a popup is up, and comes back after it.
tap 270 1352                # "Popup"
wait_log "Gallery: map popup opened" 10
sleep 1
shot map-gallery-popup
land=$(pixels_of map-gallery-popup "#EEECE5")
[ "$land" -lt 500 ] || fail "the map stayed on screen over the popup ($land pixels of land)"
tap 400 791                 # "Close"
sleep 1.5
shot map-gallery-after-popup
land=$(pixels_of map-gallery-after-popup "#EEECE5")
[ "$land" -gt 20000 ] || fail "the map did not come back after the popup ($land pixels of land)"
echo "window: the map shows the backend's tiles and its marker, pans, zooms and hides for a popup"
