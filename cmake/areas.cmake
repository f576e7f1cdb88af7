# Areas: the engine's folders, the app's layers and each screen area are a library of their own
# that names the areas it may use (LINKS). An area's headers are reachable only through its
# include view, a folder in the build tree that links to the area's own folders and nothing else
# (build/include/TARGET). A target sees its own view and the views of the areas it links, and
# those of the areas they link, so an include of anything else does not resolve: a screen that
# includes another screen, or the request layer that includes a module, fails to build.
#
# quillora_area(TARGET FOLDERS folder... [LINKS area...] [EXCLUDE regex]
#               [PCH_FROM target] [PRIVATE_LINKS lib...])
#   FOLDERS  folders (or single files, as config.h and config.cpp) under the source root; their
#            .cpp files, recursively, are the area's sources. Includes spell a folder under src/
#            without "src/" ("ui/login/LoginView.h"), every other one from the root.
#   LINKS    the areas this one may include and link.
#   EXCLUDE  sources to leave out (a regex on the path).
#   PCH_FROM the target whose precompiled header this one shares.
#   PRIVATE_LINKS  libraries only this area's own sources use (Qt, for the engine).
#
# CMAKE_OPTIMIZE_DEPENDENCIES lets an area's sources compile before the areas it links are
# archived: static libraries only need each other at the final link.

function(quillora_area name)
  cmake_parse_arguments(A "" "EXCLUDE;PCH_FROM" "FOLDERS;LINKS;PRIVATE_LINKS" ${ARGN})
  set(view ${PROJECT_BINARY_DIR}/include/${name})
  set(sources "")
  foreach(folder ${A_FOLDERS})
    string(REGEX REPLACE "^src/" "" spelled "${folder}")
    get_filename_component(parent "${view}/${spelled}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT EXISTS "${view}/${spelled}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${view}/${spelled}" SYMBOLIC)
    endif()
    if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${folder}")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    elseif(folder MATCHES "\\.cpp$")
      set(found "${PROJECT_SOURCE_DIR}/${folder}")
    else()
      set(found "")
    endif()
    list(APPEND sources ${found})
    set_property(GLOBAL APPEND PROPERTY QUILLORA_AREA_FOLDERS "${folder}|${name}")
  endforeach()
  if(A_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${A_EXCLUDE}")
  endif()

  # Objects are named from the folder the area is made in (for quillora_object_of).
  file(RELATIVE_PATH base ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL PROPERTY QUILLORA_AREA_BASE_${name} "${base}")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${view}")
    target_link_libraries(${name} PUBLIC ${A_LINKS} nlohmann_json::nlohmann_json
      PRIVATE ${A_PRIVATE_LINKS})
    quillora_warnings(${name})
    if(A_PCH_FROM)
      target_precompile_headers(${name} REUSE_FROM ${A_PCH_FROM})
    endif()
  else()
    # Headers only (engine/rx).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${view}")
    target_link_libraries(${name} INTERFACE ${A_LINKS} nlohmann_json::nlohmann_json)
  endif()
endfunction()

# quillora_pch_owner(TARGET HEADERS... [LINKS lib...]): a small library that only compiles a
# precompiled header for the areas that share it (PCH_FROM), so they wait for nothing else.
function(quillora_pch_owner name)
  cmake_parse_arguments(P "" "" "HEADERS;LINKS" ${ARGN})
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Compiles ${name}'s precompiled header.\n")
  endif()
  add_library(${name} STATIC ${source})
  target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json ${P_LINKS})
  quillora_warnings(${name})
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()

# quillora_area_of(SOURCE VAR): the area whose folders hold SOURCE (a path under the source
# root), the longest folder that holds it; "" when none does.
function(quillora_area_of source var)
  get_property(pairs GLOBAL PROPERTY QUILLORA_AREA_FOLDERS)
  set(best "")
  set(best_length 0)
  foreach(pair ${pairs})
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 folder)
    list(GET parts 1 area)
    string(LENGTH "${folder}" n)
    string(LENGTH "${source}" length)
    if(n GREATER length OR NOT n GREATER best_length)
      continue()
    endif()
    string(SUBSTRING "${source}/" 0 ${n} head)
    string(SUBSTRING "${source}/" ${n} 1 next)
    if(head STREQUAL folder AND next STREQUAL "/" OR source STREQUAL folder)
      set(best ${area})
      set(best_length ${n})
    endif()
  endforeach()
  set(${var} ${best} PARENT_SCOPE)
endfunction()

# quillora_object_of(SOURCE AREA_VAR PATTERN_VAR): the area that compiles SOURCE (a path under the
# source root) and a regex matching its object among $<TARGET_OBJECTS:area>.
function(quillora_object_of source area_var pattern_var)
  quillora_area_of("${source}" area)
  get_property(base GLOBAL PROPERTY QUILLORA_AREA_BASE_${area})
  set(rel "${source}")
  if(base)
    string(LENGTH "${base}/" n)
    string(SUBSTRING "${source}" ${n} -1 rel)
  endif()
  string(REGEX REPLACE "([.+])" "\\\\\\1" escaped "${area}.dir/${rel}.o")
  set(${area_var} ${area} PARENT_SCOPE)
  set(${pattern_var} "/${escaped}$" PARENT_SCOPE)
endfunction()
