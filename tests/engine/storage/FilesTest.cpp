/*
 * Runs the storage functions against real files in a fresh temporary folder for each test, from
 * path building through reading and writing to permissions. The fixture points the data root and
 * the resource directory at that folder before a test body runs, as the functions under test are
 * free functions that work on these shared settings. Most tests write through a name, then check
 * the result by reading back, by listing the directory or by asking the system for the file mode.
 * Failures are expected as returned values with flags and an error text, not as exceptions.
 */
#include "engine/core/UsageError.h"
#include "engine/storage/Files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <string>
#include <vector>

using namespace engine::storage;

namespace {

class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(setDataRoot(tmp.path().toStdString()));
        // The tests put nothing in this folder; they use it to check paths and to read a file that
        // is absent.
        setResourceDirectory((tmp.path() + "/res").toStdString());
    }
    // The hook is set through a free function and so outlives the fixture. A test that stops early
    // at a failed ASSERT would otherwise leave behind a hook that refers to its dead locals.
    void TearDown() override { testhooks::setBeforeCommitHook({}); }

    // Files in a directory, so a test can see temporary files left behind.
    static std::vector<std::string> listing(Directory dir) {
        std::vector<std::string> names;
        // Hidden and system entries are listed too, so a leftover whose name starts with a dot
        // still makes the comparison fail.
        for (const QString& n : QDir(QString::fromStdString(directory(dir)))
                                    .entryList(QDir::Files | QDir::Hidden | QDir::System))
            names.push_back(n.toStdString());
        return names;
    }

    QTemporaryDir tmp;
};

}  // namespace

TEST_F(Files, DirectoriesLiveUnderTheDataRootAndExist) {
    const std::string root = tmp.path().toStdString();
    EXPECT_EQ(dataRoot(), root);
    EXPECT_EQ(directory(Directory::Documents), root + "/documents");
    EXPECT_EQ(directory(Directory::Temporary), root + "/temporary");
    EXPECT_EQ(directory(Directory::Caches), root + "/caches");
    EXPECT_EQ(directory(Directory::Resource), root + "/res");
    for (Directory d : {Directory::Documents, Directory::Temporary, Directory::Caches})
        EXPECT_TRUE(QDir(QString::fromStdString(directory(d))).exists());
    EXPECT_EQ(pathFor("data/requests.json", Directory::Resource), root + "/res/data/requests.json");
}

TEST_F(Files, NamesThatLeaveTheirDirectoryAreRefused) {
    // The fourth name goes into a, back out and then one level above the directory; the last does
    // a similar climb with backslashes. A refused name gives an empty path, and reads and writes
    // fail as well.
    for (const char* bad : {"", "/etc/passwd", "../qv-app", "a/../../b", "..", "a\\..\\b"}) {
        EXPECT_EQ(pathFor(bad), "") << bad;
        EXPECT_FALSE(writeText(bad, "x")) << bad;
        EXPECT_FALSE(readText(bad)) << bad;
    }
    // Two dots inside a file name are not a step to the parent, and a leading dot is allowed.
    for (const char* good : {"qv-app", "data/view_rsp.json", "logo..png", ".hidden"})
        EXPECT_NE(pathFor(good), "") << good;
}

TEST_F(Files, TextRoundTripsAndAWriteReplacesTheWholeFile) {
    ASSERT_TRUE(writeText("qv-app", "first content, rather long"));
    // The length is passed because a string built from the literal alone would end at the zero
    // byte: 3 characters, the zero and 2 more make 6. The text is also shorter than the first one,
    // so any remains of the old content would show.
    ASSERT_TRUE(writeText("qv-app", std::string("sec\0nd", 6)));
    TextRead r = readText("qv-app");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.text, std::string("sec\0nd", 6));
    // A single entry proves that neither write left a temporary file beside the target.
    EXPECT_EQ(listing(Directory::Documents), std::vector<std::string>{"qv-app"});
}

TEST_F(Files, MissingFileIsReportedAsMissing) {
    TextRead t = readText("nothing.txt", Directory::Caches);
    EXPECT_FALSE(t.ok);
    // The missing flag sets an absent file apart from one that is there but cannot be parsed,
    // which the broken JSON test checks from the other side.
    EXPECT_TRUE(t.missing);
    JsonRead j = readJson("data/requests.json", Directory::Resource);
    EXPECT_FALSE(j.ok);
    EXPECT_TRUE(j.missing);
}

TEST_F(Files, JsonTablesRoundTripAndBadJsonIsAnErrorValue) {
    nlohmann::json table = {{"email", "guru@demo.quillora"}, {"n", 3}};
    ASSERT_TRUE(writeJson("autoLogin.json", table));
    JsonRead back = readJson("autoLogin.json");
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.value, table);

    // The text stops after the colon, so the file exists and can be read but does not parse.
    ASSERT_TRUE(writeText("broken.json", "{\"email\": "));
    JsonRead broken;
    EXPECT_NO_THROW(broken = readJson("broken.json"));
    EXPECT_FALSE(broken.ok);
    EXPECT_FALSE(broken.missing);
    EXPECT_FALSE(broken.error.empty());
    EXPECT_TRUE(broken.value.is_null());
}

TEST_F(Files, InterruptedWriteLeavesTheOldFileIntact) {
    ASSERT_TRUE(writeJson("autoLogin.json", {{"email", "old@x"}}));
    std::string hookedPath;
    // Returning false here makes the write fail before the new content replaces the old. The hook
    // is given the final path of the file, as the check on hookedPath shows.
    testhooks::setBeforeCommitHook([&](const std::string& path) {
        hookedPath = path;
        return false;
    });
    WriteResult w = writeJson("autoLogin.json", {{"email", "new@x"}});
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
    EXPECT_EQ(hookedPath, pathFor("autoLogin.json"));
    testhooks::setBeforeCommitHook({});

    JsonRead r = readJson("autoLogin.json");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value["email"], "old@x");
    // The abandoned write must also clear away its temporary file.
    EXPECT_EQ(listing(Directory::Documents), std::vector<std::string>{"autoLogin.json"});
}

TEST_F(Files, WriteThatCannotHappenIsAnErrorValue) {
    ASSERT_TRUE(writeText("plain", "a file, not a folder"));
    // The first part of this name is an existing plain file, so no folder of that name can be made
    // for the inner file.
    WriteResult w = writeText("plain/inner.json", "{}");
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
}

TEST_F(Files, NestedNamesCreateTheirFolders) {
    ASSERT_TRUE(writeText("logos/site7.png", "png"));
    EXPECT_TRUE(fileExists("logos/site7.png"));
    EXPECT_TRUE(removeFile("logos/site7.png"));
    EXPECT_FALSE(fileExists("logos/site7.png"));
    // Removing a file that is already gone counts as success, so callers need not check first.
    EXPECT_TRUE(removeFile("logos/site7.png"));
}

// Folders and files are their owner's alone whatever the umask: the data folder and its three
// folders (narrowed when an older build left them open), folders made for a file, every file
// written (one someone widened is narrowed again when it is rewritten).
TEST_F(Files, EverythingWrittenIsTheOwnersAloneWhateverTheUmask) {
    // With a umask of 0 the system takes no permission bits away, so the modes seen below come
    // from the storage code itself. The umask belongs to the whole process, hence it is put back
    // before the checks.
    const mode_t umaskBefore = ::umask(0);
    const std::string root = tmp.path().toStdString() + "/data";
    ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
    // The root and this folder exist beforehand with wide modes, so setDataRoot has to narrow
    // them; the other two folders it has to create.
    ASSERT_EQ(::mkdir((root + "/caches").c_str(), 0777), 0);
    ASSERT_TRUE(setDataRoot(root));
    ASSERT_TRUE(writeText("logos/site7.png", "png"));
    ASSERT_TRUE(writeJson("autoLogin.json", {{"email", "a@b"}}));
    const std::string secret = pathFor("secret");
    ASSERT_TRUE(writeFileAtomically(secret, "token"));
    // Widens the file by hand, so the rewrite that follows has to bring it back to 0600.
    ASSERT_EQ(::chmod(secret.c_str(), 0644), 0);
    ASSERT_TRUE(writeFileAtomically(secret, "token2"));
    ::umask(umaskBefore);

    auto mode = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        // The mask keeps the nine permission bits and drops the file type, which st_mode also
        // holds.
        return st.st_mode & 0777;
    };
    for (const std::string folder : {"", "/documents", "/temporary", "/caches", "/documents/logos"})
        EXPECT_EQ(mode(root + folder), 0700u) << folder;
    for (const std::string file :
         {"/documents/logos/site7.png", "/documents/autoLogin.json", "/documents/secret"})
        EXPECT_EQ(mode(root + file), 0600u) << file;
}
