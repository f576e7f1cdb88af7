#pragma once

// Where the build's outputs are for a test: the pictures (res/), the screenshots (shots/) and
// the binaries. ctest passes the folder as QUILLORA_BUILD_DIR; a test program started by hand
// falls back to the build folder it was compiled in.

#include <cstdlib>
#include <string>

#include "engine/runtime/Runtime.h"

namespace quillora::test {

inline std::string buildDir() {
    const char* b = std::getenv("QUILLORA_BUILD_DIR");
    if (b && *b) return b;
    return QUILLORA_DEFAULT_BUILD_DIR;
}

// The shipped files the build rendered (images/, data/, fonts).
inline std::string resourceDir() {
    return buildDir() + "/res";
}

// Where a test writes its screenshots: shots/NAME under the build folder.
inline std::string shotsDir(const std::string& name) {
    return buildDir() + "/shots/" + name;
}

// A runtime's settings with the build's pictures, for a headless runtime in a test.
inline engine::RuntimeConfig withPictures(const std::string& platform = "android") {
    engine::RuntimeConfig c;
    c.platform = platform;
    c.resourceDir = resourceDir();
    return c;
}

}  // namespace quillora::test
