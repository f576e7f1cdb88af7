#pragma once

namespace engine::system {

// Whether a desktop session bus is named: by DBUS_SESSION_BUS_ADDRESS, or at its usual socket
// ($XDG_RUNTIME_DIR/bus). Without either there is no desktop session to ask, and D-Bus would
// first try to start a bus of its own (7 ms here, to fail). Always true off Linux.
bool sessionBusNamed();

}  // namespace engine::system
