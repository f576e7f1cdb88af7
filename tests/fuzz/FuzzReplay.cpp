// Runs a fuzz target over the corpus kept in tests/fuzz/corpus/<target>: the inputs that found
// faults and a few of each shape, so that ./test repeats them without fuzzing. Files and folders
// (every file below them) named on the command line are replayed after the corpus, to see a
// fuzzer's finding without the sanitizer build:
//
//   build/tests/fuzz/fuzz_models_replay build-fuzz/crashes/models-crash-1 build-fuzz/corpus/models

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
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
std::map<std::string, Target>& targets() {
    static std::map<std::string, Target> all;
    return all;
}
std::vector<fs::path>& extraPaths() {
    static std::vector<fs::path> paths;
    return paths;
}

// The files of each path in order, a folder's sorted.
std::vector<fs::path> filesOf(const std::vector<fs::path>& paths) {
    std::vector<fs::path> files;
    for (const fs::path& path : paths) {
        if (!fs::is_directory(path)) {
            files.push_back(path);
            continue;
        }
        std::vector<fs::path> inside;
        for (const auto& entry : fs::recursive_directory_iterator(path))
            if (entry.is_regular_file()) inside.push_back(entry.path());
        std::sort(inside.begin(), inside.end());
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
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

TEST(FuzzCorpus, EveryInputOfItsCorpusAndTheFilesNamed) {
    using namespace fuzzreplay;
    ASSERT_FALSE(targets().empty());
    for (const auto& [name, target] : targets()) {
        ASSERT_NE(target.one, nullptr) << name;
        if (target.init) target.init();
        const std::vector<fs::path> corpus = filesOf({fs::path(QUILLORA_FUZZ_CORPUS) / name});
        EXPECT_FALSE(corpus.empty()) << "no corpus for " << name;
        const std::vector<fs::path> extra = filesOf(extraPaths());
        for (const auto& list : {corpus, extra}) {
            for (const fs::path& file : list) {
                std::ifstream in(file, std::ios::binary);
                ASSERT_TRUE(in) << "cannot read " << file;
                const std::string bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
                SCOPED_TRACE(file.string());
                target.one(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            }
        }
        std::cout << name << ": " << corpus.size() << " corpus inputs, " << extra.size()
                  << " extra inputs" << std::endl;
    }
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);  // leaves what is not its own
    for (int i = 1; i < argc; ++i) fuzzreplay::extraPaths().emplace_back(argv[i]);
    return RUN_ALL_TESTS();
}
