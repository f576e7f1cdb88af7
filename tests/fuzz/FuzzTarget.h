#pragma once

// QUILLORA_FUZZ_TARGET(name) opens the function that takes one input, and
// QUILLORA_FUZZ_INIT(name) the one that runs once before the first. Built on its own with
// libFuzzer (scripts/fuzz) they are LLVMFuzzerTestOneInput and LLVMFuzzerInitialize; in the
// replay test (QUILLORA_FUZZ_REPLAY) they are registered under the target's name and every file
// of tests/fuzz/corpus/<name> is run through them. A target reports a broken rule with
// FUZZ_CHECK, which stops the process the way a sanitizer does.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

#ifdef QUILLORA_FUZZ_REPLAY

namespace fuzzreplay {
using OneInput = int (*)(const uint8_t*, size_t);
using Init = void (*)();
bool addTarget(const char* name, OneInput one);
bool addInit(const char* name, Init init);
}  // namespace fuzzreplay

#define QUILLORA_FUZZ_TARGET(name)                         \
    static int fuzz_one_##name(const uint8_t*, size_t);    \
    [[maybe_unused]] static const bool fuzz_added_##name = \
        fuzzreplay::addTarget(#name, fuzz_one_##name);     \
    static int fuzz_one_##name
#define QUILLORA_FUZZ_INIT(name)                                \
    static void fuzz_init_##name();                             \
    [[maybe_unused]] static const bool fuzz_init_added_##name = \
        fuzzreplay::addInit(#name, fuzz_init_##name);           \
    static void fuzz_init_##name()

#else

#define QUILLORA_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput
#define QUILLORA_FUZZ_INIT(name)                         \
    static void fuzz_init();                             \
    extern "C" int LLVMFuzzerInitialize(int*, char***) { \
        fuzz_init();                                     \
        return 0;                                        \
    }                                                    \
    static void fuzz_init()

#endif
