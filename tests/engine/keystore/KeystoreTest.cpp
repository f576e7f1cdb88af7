/*
 * Stores, reads and removes secrets through the key store's file fallback, both when an option
 * forces the file and when no secret service can be reached. The fixture points the data root at a
 * temporary directory and captures the log, so the tests can look at the file itself, count the
 * store's messages and search them for the token. The store is reached through free functions, so
 * each test calls configure() before its first read or write.
 */
#include "engine/core/Log.h"
#include "engine/keystore/Keystore.h"
#include "engine/storage/Files.h"

#include "_support/LoopPump.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

const std::string kToken = "tok-3f9a-SECRET";

class Keystore : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::qtApp();
        ASSERT_TRUE(tmp.isValid());
        // A failed assertion here makes GoogleTest skip the test body, so no test writes secrets
        // under another data root.
        ASSERT_TRUE(storage::setDataRoot(tmp.path().toStdString()));
        log::startCapture();
        log::setQuiet(true);
    }
    void TearDown() override {
        log::setQuiet(false);
        log::stopCapture();
    }
    std::string fallbackPath() const {
        return storage::pathFor("keystore.json", storage::Directory::Documents);
    }
    static int keystoreLines() {
        int n = 0;
        // rfind with position 0 matches only at the start of the line, so a line that mentions the
        // prefix further on adds nothing.
        for (const auto& line : log::captured()) n += line.rfind("Keystore:", 0) == 0;
        return n;
    }
    static bool logShowsSecret() {
        for (const auto& line : log::captured())
            if (line.find(kToken) != std::string::npos) return true;
        return false;
    }

    // GoogleTest builds a new fixture for each test, so each one starts with an empty directory,
    // which is deleted along with the fixture.
    QTemporaryDir tmp;
};

}  // namespace

TEST_F(Keystore, ForcedFileKeepsSecretsInAPrivateFile) {
    keystore::Options o;
    o.forceFileFallback = true;
    keystore::configure(o);
    EXPECT_EQ(keystore::get("token"), std::nullopt);
    ASSERT_TRUE(keystore::set("token", kToken));
    EXPECT_TRUE(keystore::usingFileFallback());
    EXPECT_EQ(keystore::get("token"), kToken);

    struct stat st {};
    ASSERT_EQ(::stat(fallbackPath().c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Another run finds it again.
    keystore::configure(o);
    EXPECT_EQ(keystore::get("token"), kToken);
    EXPECT_TRUE(keystore::remove("token"));
    EXPECT_EQ(keystore::get("token"), std::nullopt);
    // Removing a key that is already gone still counts as success.
    EXPECT_TRUE(keystore::remove("token"));

    EXPECT_FALSE(logShowsSecret());
}

TEST_F(Keystore, WithoutASecretServiceFallsBackAndSaysSoOnce) {
    // No session bus: the keychain cannot be reached (and a developer's real keychain is safe).
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillora-test-bus", 1);
    keystore::Options o;
    o.keychainTimeoutMs = 2000;
    keystore::configure(o);
    ASSERT_TRUE(keystore::set("token", kToken));
    EXPECT_TRUE(keystore::usingFileFallback());
    EXPECT_EQ(keystore::get("token"), kToken);
    ASSERT_TRUE(keystore::set("email_token", "other"));
    EXPECT_EQ(keystore::get("email_token"), "other");
    // Two writes and two reads went through the file by now, yet the fallback was logged once.
    EXPECT_EQ(keystoreLines(), 1);
    EXPECT_TRUE(log::capturedContains("no secret service"));
    EXPECT_FALSE(logShowsSecret());
}

// No session bus named at all (no address, no socket where the desktop keeps it): the file at
// once, without asking D-Bus to start a bus.
TEST_F(Keystore, WithoutASessionBusTakesTheFileAtOnce) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied because changing the environment may invalidate the pointers getenv returned.
    const std::string oldAddress = address ? address : "", oldRuntime = runtime ? runtime : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", tmp.path().toUtf8().constData(), 1);  // no "bus" in it
    keystore::configure({});
    ASSERT_TRUE(keystore::set("token", kToken));
    EXPECT_TRUE(keystore::usingFileFallback());
    EXPECT_EQ(keystore::get("token"), kToken);
    EXPECT_TRUE(log::capturedContains("no secret service is reachable (no session bus)"));
    // An unset variable and an empty one are both saved as "", so the flag decides between
    // unsetting the name and setting it to empty.
    auto restore = [](const char* name, const std::string& value, bool was) {
        if (was)
            ::setenv(name, value.c_str(), 1);
        else
            ::unsetenv(name);
    };
    restore("DBUS_SESSION_BUS_ADDRESS", oldAddress, address != nullptr);
    restore("XDG_RUNTIME_DIR", oldRuntime, runtime != nullptr);
}

TEST_F(Keystore, DamagedFileReadsAsEmptyAndIsRepairedByTheNextWrite) {
    keystore::Options o;
    o.forceFileFallback = true;
    keystore::configure(o);
    ASSERT_TRUE(storage::writeFileAtomically(fallbackPath(), "{not json"));
    // The object is never closed, so the file does not parse, and the read answers as it does for
    // an absent key.
    EXPECT_EQ(keystore::get("token"), std::nullopt);
    ASSERT_TRUE(keystore::set("token", kToken));
    EXPECT_EQ(keystore::get("token"), kToken);
}
