// Runs the fuzz targets over the corpus kept in tests/fuzz/corpus/<target>: the inputs that
// found faults and a few of each shape, so that ./test repeats them without fuzzing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace fs = std::filesystem;

namespace fuzzreplay {

namespace {
struct Target {
    OneInput one = nullptr;
    Init init = nullptr;
};
// A static inside the function is built on first use. Registration runs while other source files'
// globals are being initialised, when a map at namespace scope might not exist yet.
std::map<std::string, Target>& targets() {
    static std::map<std::string, Target> all;
    return all;
}
}  // namespace

// The result is there so that a macro can call this as the initialiser of a static bool. Target
// and init may register in either order, since each fills its own half of the entry.
bool addTarget(const char* name, OneInput one) {
    targets()[name].one = one;
    return true;
}
bool addInit(const char* name, Init init) {
    targets()[name].init = init;
    return true;
}

}  // namespace fuzzreplay

TEST(FuzzCorpus, EveryTargetRunsEachInputOfItsCorpus) {
    ASSERT_FALSE(fuzzreplay::targets().empty());
    for (const auto& [name, target] : fuzzreplay::targets()) {
        // An init registered under a name with no target would leave this pointer null.
        ASSERT_NE(target.one, nullptr) << name;
        if (target.init) target.init();
        const fs::path dir = fs::path(QUILLORA_FUZZ_CORPUS) / name;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) files.push_back(entry.path());
        EXPECT_FALSE(files.empty()) << "no corpus for " << name;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            // Names the corpus file in any test failure reported while it runs.
            SCOPED_TRACE(file.string());
            target.one(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
    }
}
