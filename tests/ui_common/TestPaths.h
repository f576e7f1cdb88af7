#pragma once

#include <cstdlib>
#include <string>

#include "engine/core/Runtime.h"

namespace toolkit_test {

// The build directory: from the environment, else the one this test was built in.
inline std::string buildDir() {
    const char* b = std::getenv("QUILLORA_BUILD_DIR");
    if (b && *b) return b;
    return QUILLORA_DEFAULT_BUILD_DIR;
}

// The pictures the build rendered.
inline std::string resDir() {
    return buildDir() + "/res";
}

inline engine::RuntimeConfig configWithPictures() {
    engine::RuntimeConfig c;
    c.resourceDir = resDir();
    return c;
}

}  // namespace toolkit_test
