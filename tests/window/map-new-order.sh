#!/usr/bin/env bash
# map-new-order.sh APP SHOTS_DIR (under xvfb-run): the new-order screen's map in the window is
# Leaflet on the development backend's tiles, with its marker where the backend places the
# order's pickup address and its callout whole.
source "$(dirname "$0")/lib.sh"
start_server
start_app
sign_in guru@demo.quillora
wait_requests '"path":"/api/v1/orders/unassigned"' 1
sleep 1
tap 205 305                 # "New Order"
wait_requests '"path":"/api/v1/orders/unassigned"' 2
sleep 1
tap 400 524                 # the second order of the list (Samuel Okafor's)
wait_request '"path":"/geo/lookup"' 30
# Where the backend puts the address the screen asked about.
address=$(grep -F '"path":"/geo/lookup"' "$requests" | tail -n 1 |
  sed -E 's/.*"query":\{"address":"([^"]*)"\}.*/\1/')
[ -n "$address" ] || fail "no address in the lookup"
place=$(curl -sG --data-urlencode "address=$address" "${server_url}geo/lookup")
lat=$(sed -E 's/.*"latitude":([-0-9.]+).*/\1/' <<<"$place")
lon=$(sed -E 's/.*"longitude":([-0-9.]+).*/\1/' <<<"$place")
marker=$(printf "%.5f,%.5f" "$lat" "$lon")
wait_log "markers $marker" 60
shown=$(grep "^Map view: .* markers $marker" "$log" | tail -n 1)
# The marker's callout shows whole: the map panned to take it in from the map's top edge.
grep -q ", callouts whole$" <<<"$shown" || fail "the marker's callout is cut by the map's edge: $shown"
zoom=$(sed -E 's/.* zoom ([0-9]+).*/\1/' <<<"$shown")
wait_request "\"path\":\"/tiles/$(tile_of "$lat" "$lon" "$zoom").png\"" 30
sleep 1.5
shot map-new-order
land=$(pixels_of map-new-order "#EEECE5")
[ "$land" -gt 5000 ] || fail "the map's tiles are not on screen ($land pixels of land)"
echo "window: the new order's map has its marker at $address ($marker) on the backend's tiles"
