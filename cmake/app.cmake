# The app above the engine, an area per layer (cmake/areas.cmake), bottom to top: the settings,
# core helpers, models, the request layer, the modules, the toolkit, one area per screen folder,
# the developer galleries and the composition root; then the entry. A new folder in
# src/modules or src/ui/common joins its layer, a new screen folder in src/ui gets an area of its
# own: no line to add here.
quillora_pch_owner(quillora_app_pch
  HEADERS <nlohmann/json.hpp> <string> <vector> <map> <memory> <functional> <optional>)

# What every area of the app may use of the engine: all but the runtimes, the driver and the
# launcher, which only the composition root starts.
set(app_engine quillora_engine_native quillora_engine_widget quillora_engine_runtime
  quillora_engine_composer quillora_engine_transition quillora_engine_display
  quillora_engine_keystore quillora_engine_net quillora_engine_storage quillora_engine_core
  quillora_engine_json quillora_engine_crypto quillora_engine_rx quillora_engine_loop quillora_engine_system)

# quillora_app_area(NAME FOLDERS... LINKS... [EXCLUDE regex]): an area of the app, on the app's
# shared header.
function(quillora_app_area name)
  cmake_parse_arguments(A "" "EXCLUDE" "FOLDERS;LINKS" ${ARGN})
  quillora_area(${name} FOLDERS ${A_FOLDERS} LINKS ${A_LINKS} EXCLUDE "${A_EXCLUDE}"
    PCH_FROM quillora_app_pch)
endfunction()

quillora_app_area(quillora_config FOLDERS config.h config.cpp)
quillora_app_area(quillora_core FOLDERS src/core LINKS ${app_engine})
quillora_app_area(quillora_models FOLDERS src/models LINKS quillora_core)
quillora_app_area(quillora_services FOLDERS Services LINKS quillora_core quillora_config)
quillora_app_area(quillora_modules FOLDERS src/modules
  LINKS quillora_services quillora_models quillora_core)
quillora_app_area(quillora_toolkit FOLDERS src/ui/common
  LINKS quillora_modules quillora_services quillora_models quillora_core quillora_config)

# One area per screen folder (with its own parts, as the order screen's tabs): screens share the
# toolkit and everything below it, never one another.
file(GLOB screen_dirs LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/src/ui
  ${PROJECT_SOURCE_DIR}/src/ui/*)
set(screens "")
foreach(screen ${screen_dirs})
  if(screen STREQUAL "common" OR NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/ui/${screen})
    continue()
  endif()
  quillora_app_area(quillora_screen_${screen} FOLDERS src/ui/${screen} LINKS quillora_toolkit)
  list(APPEND screens quillora_screen_${screen})
endforeach()

# The engine's and the toolkit's galleries for developers (--gallery, --gallery toolkit).
quillora_app_area(quillora_galleries FOLDERS galleries LINKS quillora_toolkit)

# The composition root: it wires every screen, the services and the runtimes.
quillora_app_area(quillora_start FOLDERS app LINKS ${screens} quillora_galleries quillora_engine
  EXCLUDE "/app/main.cpp$")

# Everything above the engine, for tests and benchmarks.
add_library(quillora_app INTERFACE)
target_link_libraries(quillora_app INTERFACE quillora_start)

add_executable(quillora ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(quillora PRIVATE quillora_start)
quillora_warnings(quillora)
# The window loads the browser plugin from the app's folder.
if(TARGET quillora_browser)
  add_dependencies(quillora quillora_browser)
endif()
