# The app: everything above the engine, in one library so tests can link it (Services, src/,
# config and the composition root in app/), then the developer galleries, then the entry.
file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/Services/*.cpp
  ${PROJECT_SOURCE_DIR}/src/*.cpp
  ${PROJECT_SOURCE_DIR}/app/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${PROJECT_SOURCE_DIR}/app/main.cpp)
list(APPEND APP_SOURCES ${PROJECT_SOURCE_DIR}/config.cpp)
add_library(quillora_app STATIC ${APP_SOURCES})
target_include_directories(quillora_app PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(quillora_app PUBLIC quillora_engine nlohmann_json::nlohmann_json)
quillora_warnings(quillora_app)
# The JSON and standard headers are in nearly every source; compile them once.
target_precompile_headers(quillora_app PRIVATE <nlohmann/json.hpp> <string> <vector> <map>
  <memory> <functional> <optional>)

# The engine's and the toolkit's galleries for developers (--gallery, --gallery toolkit): a
# library of their own, so neither the engine nor the app's libraries carry them.
file(GLOB GALLERY_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/galleries/*.cpp)
add_library(quillora_galleries STATIC ${GALLERY_SOURCES})
target_link_libraries(quillora_galleries PUBLIC quillora_app)
quillora_warnings(quillora_galleries)

add_executable(quillora ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(quillora PRIVATE quillora_app quillora_galleries)
quillora_warnings(quillora)
# The window loads the browser plugin from the app's folder.
if(TARGET quillora_browser)
  add_dependencies(quillora quillora_browser)
endif()
