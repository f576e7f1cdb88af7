# The fuzz targets and the sources each is built from, for both builds of this folder: the
# libFuzzer programs of scripts/fuzz, and the replay programs of the regular build, which are
# linked from these sources alone (their objects in the regular build), so a source missing here
# fails ./test as it fails scripts/fuzz.
#
# Per target: QUILLORA_FUZZ_<name>_MAIN (the target's file here), QUILLORA_FUZZ_<name>_SOURCES
# (paths under the repository root; a "*" is a glob) and QUILLORA_FUZZ_<name>_SQLITE (links
# SQLite).
set(QUILLORA_FUZZ_TARGETS models links savefile canned serverfields)

set(QUILLORA_FUZZ_models_MAIN ModelsFuzz.cpp)
set(QUILLORA_FUZZ_models_SOURCES
  src/core/Consts.cpp src/core/DateText.cpp src/core/Globals.cpp src/core/MoneyText.cpp
  src/core/NumberText.cpp src/core/Utils.cpp engine/core/AsciiText.cpp engine/core/Log.cpp
  engine/json/*.cpp engine/crypto/*.cpp src/models/*.cpp)

set(QUILLORA_FUZZ_links_MAIN LinksFuzz.cpp)
set(QUILLORA_FUZZ_links_SOURCES
  src/models/LinkModel.cpp src/core/ShortText.cpp engine/core/AsciiText.cpp)

set(QUILLORA_FUZZ_savefile_MAIN SaveFileFuzz.cpp)
set(QUILLORA_FUZZ_savefile_SOURCES src/core/SaveFile.cpp engine/json/*.cpp engine/crypto/*.cpp)

set(QUILLORA_FUZZ_canned_MAIN CannedPatternFuzz.cpp)
set(QUILLORA_FUZZ_canned_SOURCES Services/RequestPattern.cpp)

set(QUILLORA_FUZZ_serverfields_MAIN ServerFieldsFuzz.cpp)
set(QUILLORA_FUZZ_serverfields_SOURCES
  server/Api.cpp server/Database.cpp server/Db.cpp server/Form.cpp server/JsonText.cpp)
set(QUILLORA_FUZZ_serverfields_SQLITE ON)

# quillora_fuzz_sources(VAR ROOT NAME): the target's sources as absolute paths.
function(quillora_fuzz_sources var root name)
  set(found "")
  foreach(source ${QUILLORA_FUZZ_${name}_SOURCES})
    if(source MATCHES "\\*")
      file(GLOB matched CONFIGURE_DEPENDS ${root}/${source})
      list(APPEND found ${matched})
    else()
      list(APPEND found ${root}/${source})
    endif()
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()
