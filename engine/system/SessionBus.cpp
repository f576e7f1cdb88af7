/*
 * Reads the environment and checks for one file without connecting to the bus; a file check that
 * fails counts as no bus instead of throwing.
 */
#include "engine/system/SessionBus.h"

#include <cstdlib>
#include <filesystem>

namespace engine::system {

bool sessionBusNamed() {
#ifdef __linux__
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
#else
    return true;
#endif
}

}  // namespace engine::system
