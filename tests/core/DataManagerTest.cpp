/*
 * Checks how the login table is written to and read from the save file, and how shipped data files
 * are loaded. Saved data goes from login_obj through JSON text and Base64 to disk, and loading
 * takes the same path back. The manager works on globals, so the fixture gives each test its own
 * data folder, resets the globals and captures the log, which the tests read to tell outcomes
 * apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Consts.h"
#include "core/DataManager.h"
#include "core/Globals.h"
#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"
#include "modules/system/SystemManager.h"

namespace fs = std::filesystem;
namespace storage = engine::storage;

namespace {
class Storage : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep runs in parallel from sharing a folder.
        root = fs::temp_directory_path() /
               ("qv-data-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // This must come before anything calls pathFor or saves, because those paths are resolved
        // under the data root. A failed ASSERT here also keeps the test body from running.
        ASSERT_TRUE(storage::setDataRoot(root.string()));
        resetGlobals();
        saving_allowed = true;
        engine::log::startCapture();
        engine::log::setQuiet(true);
    }
    void TearDown() override {
        engine::log::setQuiet(false);
        engine::log::stopCapture();
        saving_allowed = true;
        fs::remove_all(root);
    }
    // Writes past the manager, so a test can place bytes that saveData would never produce. The
    // temporary stream closes at the end of the statement, so the file is complete before the next
    // load.
    void writeSave(const std::string& bytes) {
        std::ofstream(storage::pathFor(save_fname), std::ios::binary) << bytes;
    }
    fs::path root;
    DataManager dm;
};
}  // namespace

TEST_F(Storage, SaveThenLoadGivesTheSameTable) {
    login_obj = {{"cache_logo_42", "abc.png"}};
    dm.saveData();
    EXPECT_TRUE(engine::log::capturedContains("Saving: ok!"));
    // The file is the Base64 of the JSON text.
    const auto raw = storage::readText(save_fname);
    ASSERT_TRUE(raw.ok);
    // saveData adds saves_version itself. Comparing exact text works because nlohmann::json keeps
    // object keys sorted.
    EXPECT_EQ(*engine::crypto::base64Decode(raw.text),
              R"({"cache_logo_42":"abc.png","saves_version":1})");
    // Emptied first, so that the values found afterwards can only come from the file.
    login_obj = nlohmann::json::object();
    dm.loadData();
    EXPECT_EQ(login_obj, (nlohmann::json{{"cache_logo_42", "abc.png"}, {"saves_version", 1}}));
    EXPECT_TRUE(engine::log::capturedContains("Loading: ok!"));
}

TEST_F(Storage, LoadCases) {
    struct Case {
        const char* name;
        std::string fileBytes;  // "" = no file
        nlohmann::json expected;
        const char* logLine;
    } cases[] = {
        {"missing", "", nlohmann::json::object(), "Loading: no save file yet"},
        {"version 2 resets", engine::crypto::base64Encode(R"({"saves_version":2,"a":1})"),
         nlohmann::json::object(), "Saves Reseted"},
        {"no version stays",
         engine::crypto::base64Encode(R"({"a":1})"),
         {{"a", 1}},
         "Loading: ok!"},
        {"not base64", "%%%% not base64 %%%%", nlohmann::json::object(),
         "Loading: the save file is damaged"},
        {"not json", engine::crypto::base64Encode("{broken"), nlohmann::json::object(),
         "Loading: fail!"},
        {"a list, not a table", engine::crypto::base64Encode("[1,2]"), nlohmann::json::object(),
         "Loading: fail!"},
    };
    for (const auto& c : cases) {
        // Takes away the file of the case before, so a case without bytes really meets a missing
        // file.
        storage::removeFile(save_fname);
        if (!c.fileBytes.empty()) writeSave(c.fileBytes);
        engine::log::startCapture();
        // The stale entry must be gone in each case, which shows that loading replaces the table
        // and does not merge into it, even when the file is missing or damaged.
        login_obj = {{"stale", true}};
        dm.loadData();
        EXPECT_EQ(login_obj, c.expected) << c.name;
        EXPECT_TRUE(engine::log::capturedContains(c.logLine)) << c.name;
    }
}

TEST_F(Storage, SavingNotAllowedWritesNothing) {
    saving_allowed = false;
    login_obj = {{"a", 1}};
    dm.saveData();
    EXPECT_FALSE(storage::fileExists(save_fname));
    EXPECT_TRUE(engine::log::capturedContains("Saving not allowed"));
}

TEST_F(Storage, SuspendSavesAndResumeDoesNot) {
    engine::HeadlessRuntime rt;
    // The manager is given the runtime, so it is declared after it and destroyed before it.
    SystemManager manager(rt);
    manager.setDataManager(&dm);
    login_obj = {{"a", 1}};
    // Resume has to be tried first: once suspend has written the file, its absence could no longer
    // be checked.
    rt.resume();
    EXPECT_FALSE(storage::fileExists(save_fname));
    rt.suspend();
    EXPECT_TRUE(storage::fileExists(save_fname));
    EXPECT_TRUE(engine::log::capturedContains("SUSPENDED"));
}

TEST_F(Storage, ASaveThatCannotBeWrittenIsToldOnceInPlainWords) {
    engine::HeadlessRuntime rt;
    // The save file's place is taken by a folder.
    fs::create_directories(storage::pathFor(save_fname));
    // A folder at that path cannot be opened as a file for writing, so the save fails whatever
    // rights the test runs with.
    login_obj = {{"a", 1}};
    dm.saveData();
    EXPECT_TRUE(engine::log::capturedContains("Saving: fail!"));
    ASSERT_NE(engine::native::topAlert(), nullptr);
    EXPECT_EQ(engine::native::topAlert()->title, DataManager::kSaveFailedTitle);
    EXPECT_EQ(engine::native::topAlert()->message, DataManager::kSaveFailedText);
    EXPECT_EQ(engine::native::topAlert()->buttons, std::vector<std::string>{"Ok"});
    // Later failures of the run only go to the log.
    dm.saveData();
    EXPECT_EQ(engine::native::alertCount(), 1u);
    // Alerts are held outside the fixture, and TearDown does not clear them.
    engine::native::clearAlerts();
}

TEST_F(Storage, ShippedDataFilesLoadAsTextOrJson) {
    const fs::path res = root / "res";
    fs::create_directories(res / "data");
    std::ofstream(res / "data" / "view_rsp.json") << R"({"status":"ok"})";
    std::ofstream(res / "data" / "requests.json") << "[ broken";
    storage::setResourceDirectory(res.string());
    // The third field decides the treatment: true keeps the file's text unparsed, false parses it
    // as JSON.
    dm.loadExternalData({{"view_rsp.json", "view_rsp", true, ""},
                         {"transactions.json", "transactions_rsp", true, ""},
                         {"requests.json", "requests_data", false, ""},
                         {"missing.json", "missing_data", false, ""}});
    EXPECT_EQ(data_obj["view_rsp"], R"({"status":"ok"})");
    // A missing raw file leaves no key at all, whereas a missing or broken JSON file leaves an
    // empty object. Readers of raw entries must therefore check that the key exists.
    EXPECT_FALSE(data_obj.contains("transactions_rsp"));
    EXPECT_EQ(data_obj["requests_data"], nlohmann::json::object());
    EXPECT_EQ(data_obj["missing_data"], nlohmann::json::object());
}
