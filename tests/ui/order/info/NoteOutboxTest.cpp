/*
 * Tests the outbox for notes and photos without network or screen. The fixture passes in sender
 * functions that only record each call and keep its completion, so a test decides when and in
 * which order the answers come. Listener events are written down as words, and attachments are
 * real files in a folder of the test's own, which lets the tests check when a file is kept and
 * when it is deleted. Unsent texts live in global state, so that is reset around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "ui/order/info/NoteOutbox.h"
#include "ui/order/info/NoteRules.h"

namespace {

using namespace ui::info;
namespace fs = std::filesystem;

// Senders that keep their completions until the test answers.
struct Outbox : ::testing::Test {
    struct SentText {
        NoteOutbox::OrderId order;
        std::string text;
        NoteOutbox::Done done;
    };
    // Holds one sending attempt, not one photo: a retry adds a second entry with its own
    // completion.
    struct SentPhoto {
        NoteOutbox::OrderId order;
        FileRecord file;
        std::string bytes;  // what the file held when it was sent
        NoteOutbox::Progress progress;
        NoteOutbox::Done done;
    };
    std::vector<SentText> texts;
    std::vector<SentPhoto> photos;
    std::vector<std::string> events;
    std::string dir;
    std::unique_ptr<NoteOutbox> box;

    void SetUp() override {
        resetGlobals();
        dir = ::testing::TempDir() + "outbox-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removes what an earlier, interrupted run of the same test may have left, as the folder
        // name depends only on the test's name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        box = std::make_unique<NoteOutbox>(
            [this](NoteOutbox::OrderId o, const std::string& t, NoteOutbox::Done d) {
                texts.push_back({o, t, std::move(d)});
            },
            [this](NoteOutbox::OrderId o, const FileRecord& f, NoteOutbox::Progress p,
                   NoteOutbox::Done d) {
                // The file is read at the moment of sending, so a later change to it on disk
                // cannot alter what the test compares.
                photos.push_back({o, f, read(f), std::move(p), std::move(d)});
            });
        box->setListener([this](const NoteOutbox::Event& e) {
            // Indexed by the number of the change, so the names must stand in the order in which
            // the enum declares its values.
            static const char* names[] = {"TextSent",      "TextFailed",    "PhotoAdded",
                                          "PhotoProgress", "PhotoSent",     "PhotoFailed",
                                          "PhotoRetried",  "PhotoDiscarded"};
            events.push_back(std::string(names[static_cast<int>(e.change)]) + " " +
                             std::to_string(e.order) + (e.message.empty() ? "" : " " + e.message));
        });
    }
    void TearDown() override {
        box.reset();
        fs::remove_all(dir);
        resetGlobals();
    }

    // A new attachment file holding the bytes, as the editor writes it.
    FileRecord attachment(const std::string& bytes) {
        FileRecord f{NoteOutbox::newAttachmentName(), dir, "image/jpeg"};
        std::ofstream(fs::path(dir) / f.path, std::ios::binary) << bytes;
        return f;
    }
    // A missing file reads as an empty string, so use exists() to tell whether it was deleted.
    static std::string read(const FileRecord& f) {
        std::ifstream in(fs::path(f.dir) / f.path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool exists(const FileRecord& f) { return fs::exists(fs::path(f.dir) / f.path); }
};

TEST_F(Outbox, EachPhotoSendsItsOwnFile) {
    const FileRecord first = attachment("FIRST");
    box->addPhoto(5, first);
    // A second photo while the first is still being sent.
    const FileRecord second = attachment("SECOND");
    box->addPhoto(5, second);
    EXPECT_NE(first.path, second.path);
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(photos[0].bytes, "FIRST");
    EXPECT_EQ(photos[1].bytes, "SECOND");
    // The first file is still what it was when its upload ends.
    EXPECT_EQ(read(first), "FIRST");
    // Answered in reverse order: each completion must finish its own photo, whatever else is still
    // being sent.
    photos[1].done(true, "");
    photos[0].done(true, "");
    EXPECT_FALSE(exists(first));
    EXPECT_FALSE(exists(second));
    EXPECT_TRUE(box->photos(5).empty());
}

TEST_F(Outbox, AFailedPhotoStaysWithItsErrorAndRetriesTheSameFile) {
    const FileRecord file = attachment("PIXELS");
    const auto id = box->addPhoto(5, file);
    photos[0].progress(0.4);
    // photos() lists what is not yet delivered; a photo leaves the list once its upload succeeds.
    ASSERT_EQ(box->photos(5).size(), 1u);
    EXPECT_DOUBLE_EQ(box->photos(5)[0].progress, 0.4);
    photos[0].done(false, "Connection Error");

    auto kept = box->photos(5);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].state, NoteOutbox::State::Failed);
    EXPECT_EQ(kept[0].error, "Connection Error");
    // The file must survive the failure, since a retry sends it again from disk.
    EXPECT_TRUE(exists(file));
    EXPECT_TRUE(box->hasUnsent(5));
    EXPECT_FALSE(box->hasUnsent(6));

    ASSERT_TRUE(box->retry(id));
    // Only a failed photo can be retried. The first retry put it back to Sending, so the second is
    // refused and no third upload starts.
    EXPECT_FALSE(box->retry(id));  // already under way
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(photos[1].file.path, file.path);
    EXPECT_EQ(photos[1].bytes, "PIXELS");
    EXPECT_EQ(box->photos(5)[0].state, NoteOutbox::State::Sending);
    // The new attempt starts from 0, not from the 0.4 that the failed one had reached.
    EXPECT_DOUBLE_EQ(box->photos(5)[0].progress, 0);
    photos[1].done(true, "");
    EXPECT_FALSE(exists(file));
    EXPECT_FALSE(box->hasUnsent(5));
    EXPECT_EQ(events, (std::vector<std::string>{"PhotoAdded 5", "PhotoProgress 5",
                                                "PhotoFailed 5 Connection Error", "PhotoRetried 5",
                                                "PhotoSent 5"}));
}

TEST_F(Outbox, DiscardGivesUpOnlyAFailedPhoto) {
    const FileRecord file = attachment("X");
    const auto id = box->addPhoto(5, file);
    // Refused while the upload runs, because its file is still in use and its answer still to
    // come.
    EXPECT_FALSE(box->discard(id));  // still being sent
    photos[0].done(false, "Unknown error");
    EXPECT_TRUE(box->discard(id));
    EXPECT_FALSE(exists(file));
    EXPECT_TRUE(box->photos(5).empty());
}

TEST_F(Outbox, TextKeepsItsUnsentCopyUntilTheServerHasIt) {
    const std::string typed = "Gate code 4 & 5 = \"9%\"\nthanks \xF0\x9F\x98\x80";
    // The copy is stored by the caller, under the order number as text; the outbox only removes it
    // after a successful send.
    storeUnsentNote("5", typed);
    ASSERT_TRUE(box->sendText(5, typed));
    EXPECT_TRUE(box->sendingText(5));
    // One text per order at a time: the refused call must not reach the sender, which the single
    // entry below confirms.
    EXPECT_FALSE(box->sendText(5, typed));  // the tick is busy
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, typed);

    texts[0].done(false, "Connection Error");
    EXPECT_FALSE(box->sendingText(5));
    EXPECT_EQ(unsentNote("5"), typed);

    ASSERT_TRUE(box->sendText(5, typed));
    texts[1].done(true, "");
    EXPECT_EQ(unsentNote("5"), "");
    EXPECT_EQ(events, (std::vector<std::string>{"TextFailed 5 Connection Error", "TextSent 5"}));
}

TEST_F(Outbox, AnswersAfterTheOutboxIsGoneDoNothing) {
    box->addPhoto(5, attachment("X"));
    box->sendText(5, "hello");
    // The recorded completions outlive the outbox. Calling them now must neither touch the
    // destroyed object nor reach the listener, so the event from adding the photo remains the only
    // one.
    box.reset();
    photos[0].progress(0.5);
    photos[0].done(true, "");
    texts[0].done(true, "");
    EXPECT_TRUE(events.size() == 1u && events[0] == "PhotoAdded 5");
}

}  // namespace
