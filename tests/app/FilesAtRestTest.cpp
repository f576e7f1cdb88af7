// What the app leaves on the phone is its user's alone: after a run that signs in, reads an
// order's notes, attaches a photo and is suspended, every folder of the data folder is 0700 and
// every file 0600, though the run had a umask that leaves everything open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "_support/RunningApp.h"

namespace {

class FilesAtRest : public quillora::test::RunningApp {};

}  // namespace

TEST_F(FilesAtRest, EveryFolderAndFileTheAppWritesIsTheUsersAlone) {
    const std::string server = sharedServer().baseUrl();
    const mode_t umaskBefore = ::umask(0);
    start(server);
    const std::string failed = run(R"(tap login@3x.png
settle
type 1 guru@demo.quillora
type 2 demo1234
tap loginBtn@3x.png
settle
link vellomar://orders/5
settle
tap Info
settle
tap basic-plus.png
wait 300
tap attach.png
alert "Pick Image from gallery"
wait 100
tap tick.png
settle
expect-object "note photo"
suspend
settle
)");
    ::umask(umaskBefore);
    EXPECT_EQ(failed, "");

    std::set<std::string> names;
    auto check = [&](const std::filesystem::path& p) {
        struct stat st {};
        ASSERT_EQ(::lstat(p.c_str(), &st), 0) << p;
        const bool folder = S_ISDIR(st.st_mode);
        EXPECT_EQ(st.st_mode & 0777, folder ? 0700u : 0600u) << p;
        names.insert(std::filesystem::relative(p, data).string());
    };
    check(data);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        check(entry.path());
    // What the run wrote: the stored login, the keystore's file, the save file, the library's
    // photo and the site's logo, the order's photo and its decoded picture.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"documents/autoLogin.json", ""},
        {"documents/keystore.json", ""},
        {"documents/qv-app", ""},
        {"temporary/headless-library-", ".jpg"},
        {"temporary/", ".png"},
        {"caches/pictures/", ".px"},
        {"caches/", ".jpg"}};
    for (const auto& [prefix, suffix] : expected) {
        const bool found = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            return n.rfind(prefix, 0) == 0 && n.size() >= suffix.size() &&
                   n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0;
        });
        EXPECT_TRUE(found) << prefix << "..." << suffix;
    }
}
