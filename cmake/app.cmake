# The app: everything above the engine, in one library so tests can link it, plus the entry.
file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/Services/*.cpp
  ${PROJECT_SOURCE_DIR}/src/*.cpp)
if(EXISTS ${PROJECT_SOURCE_DIR}/config.cpp)
  list(APPEND APP_SOURCES ${PROJECT_SOURCE_DIR}/config.cpp)
endif()
add_library(quillora_app STATIC ${APP_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(quillora_app PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(quillora_app PUBLIC quillora_engine nlohmann_json::nlohmann_json)
quillora_warnings(quillora_app)
# The JSON and standard headers are in nearly every source; compile them once.
target_precompile_headers(quillora_app PRIVATE <nlohmann/json.hpp> <string> <vector> <map>
  <memory> <functional> <optional>)

if(EXISTS ${PROJECT_SOURCE_DIR}/main.cpp)
  add_executable(quillora ${PROJECT_SOURCE_DIR}/main.cpp)
  target_link_libraries(quillora PRIVATE quillora_app)
  quillora_warnings(quillora)
endif()
