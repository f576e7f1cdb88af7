/*
 * Tests the layout and the taps of the notes list on a stage without a window. Pictures come from
 * a loader that answers at once for local files and not at all for other addresses, so loaded and
 * waiting photos can both be shown. The tests hand data to the list, then walk its display tree to
 * read the texts with their heights, or tap a part and look at what the callbacks recorded.
 */
#include "ViewsFixture.h"

#include "models/NoteModel.h"
#include "ui/order/info/NotesList.h"

namespace {

using nlohmann::json;
using ui::info::NotesList;

struct Notes : Views {
    std::shared_ptr<NotesList> list;
    int updates = 0;
    std::vector<ui::info::PhotoPlace> opened;

    void SetUp() override {
        Views::SetUp();
        // Photos "local:NAME" are files of the temporary folder; anything else never arrives.
        list = NotesList::create(490, [](const std::string& url, const std::string&,
                                         const std::string&, bool, ui::ImageDelivery deliver) {
            // Cuts the 6 characters of "local:" off, so "local:a.jpg" delivers "a.jpg". Delivery
            // happens inside the call, so the photo is already there when setData returns.
            if (url.rfind("local:", 0) == 0)
                deliver(url.substr(6),
                        engine::storage::directory(engine::storage::Directory::Temporary));
        });
        list->setOnUpdateCallback([this] { ++updates; });
        list->setOnOpenPhoto([this](const ui::info::PhotoPlace& p) { opened.push_back(p); });
        // texts() subtracts this 300 again to get heights within the list; change both together.
        list->setPosition(280, 300);
        rt.stage()->insert(list);
    }
    static NoteModel text(const std::string& note, double time = 1700000000) {
        return NoteModel({{"id", 1}, {"note", note}, {"creation_time", time}});
    }
    static NoteModel photo(const std::string& url, double time = 1700000000) {
        return NoteModel({{"id", 9}, {"uploaded", time}, {"url", url}}, true);
    }
    // The top of every text shown in the notes, in list coordinates.
    std::vector<std::pair<std::string, double>> texts() const {
        // Goes through the tree depth first, children in their order, so the index of a text
        // follows the order in which the list built its parts.
        std::vector<std::pair<std::string, double>> out;
        std::function<void(const engine::DisplayObject&)> walk =
            [&](const engine::DisplayObject& o) {
                if (o.kind() == engine::DisplayObject::Kind::Text) {
                    const auto& t = static_cast<const engine::Text&>(o);
                    out.emplace_back(t.text(), t.localToContent({0, 0}).y - 300);
                }
                if (o.isGroup())
                    for (const auto& c : static_cast<const engine::Group&>(o).children()) walk(*c);
            };
        walk(*list);
        return out;
    }
};

TEST_F(Notes, AnEmptyListShowsThePlusButtonAndNoNotesFound) {
    bool added = false;
    list->setAddNoteCallback([&] { added = true; });
    list->setData({});
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].first, NotesList::kEmpty);
    // Even without notes the list keeps a height, which leaves room for the plus button.
    EXPECT_DOUBLE_EQ(list->getHeight(), 40);
    tap(*list->plusButton());
    EXPECT_TRUE(added);
}

TEST_F(Notes, AFirstPhotoClearsThePlusButtonAndAFirstTextSitsBesideIt) {
    picture("a.jpg", 800, 600);
    list->setData({photo("local:a.jpg"), text("Left at the door")});
    ASSERT_EQ(list->photos().size(), 1u);
    EXPECT_DOUBLE_EQ(list->photos()[0]->y(), NotesList::kFirstPhotoTop);
    EXPECT_TRUE(list->photos()[0]->hasPhoto());
    EXPECT_FALSE(list->photos()[0]->placeholder()->isVisible());
    // photo 70 + 400, then the text note.
    auto t = texts();
    // Index 1, because the photo above brings one text of its own.
    EXPECT_NEAR(t[1].second, 470, 0.5);
    EXPECT_EQ(t[1].first, "Left at the door");

    list->setData({text("Left at the door"), photo("local:a.jpg")});
    t = texts();
    EXPECT_NEAR(t[0].second, 0, 0.5);
    EXPECT_EQ(t[0].first, "Left at the door");
    const double textHeight = t[1].second - 20;  // the date sits 20 under the text
    // The photo follows 100 below the end of the text, and its block takes 400. A text 40 high
    // would put the photo at 140 and end the list at 540.
    EXPECT_NEAR(list->photos()[0]->y(), textHeight + 100, 0.5);
    EXPECT_NEAR(list->getHeight(), textHeight + 100 + 400, 0.5);
}

TEST_F(Notes, ALongNoteIsCutAt530PointsAndKeepsWholeCharacters) {
    std::string longNote;
    // Each piece is 6 characters but 8 bytes, as two of its letters take 2 bytes, so a cut made by
    // bytes could easily fall inside a letter.
    for (int i = 0; i < 400; ++i)
        longNote +=
            "Gr\xC3\xBC\xC3\x9F"
            "e ";
    list->setData({text(longNote)});
    const auto t = texts();
    ASSERT_GE(t.size(), 2u);
    const std::string& cut = t[0].first;
    EXPECT_LT(cut.size(), longNote.size());
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    const std::string kept = cut.substr(0, cut.size() - 3);
    // Found at position 0, the kept text is an unchanged beginning of the note.
    EXPECT_EQ(longNote.rfind(kept, 0), 0u);
    // The first byte left out must not be a UTF-8 continuation byte, which has the form 10xxxxxx.
    // Cut between the bytes C3 and BC, the next byte would give BC & C0 = 80 and fail here.
    EXPECT_NE(static_cast<unsigned char>(longNote[kept.size()]) & 0xC0, 0x80);
    const double height = t[1].second - 20;
    EXPECT_LE(height, NotesList::kMaxNoteHeight);
    // The cut must not take too much either: the text still fills the space to within 80 of the
    // limit.
    EXPECT_GT(height, NotesList::kMaxNoteHeight - 80);
}

TEST_F(Notes, APhotoThatNeverArrivesKeepsItsInertPlaceholder) {
    list->setData({photo("http://nowhere.test/p.jpg")});
    ASSERT_EQ(list->photos().size(), 1u);
    EXPECT_TRUE(list->photos()[0]->placeholder()->isVisible());
    // Without a picture there is nothing to open, so the tap must not reach the callback.
    tap(*list->photos()[0]);
    EXPECT_TRUE(opened.empty());

    picture("b.jpg", 600, 900);
    list->setData({photo("local:b.jpg")});
    tap(*list->photos()[0]);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "b.jpg");
    // The picture is 900 high and shown at 300, so the scale is about 0.33.
    EXPECT_NEAR(opened[0].scale, 300.0 / 900, 0.01);
}

TEST_F(Notes, PhotosOnTheirWayComeFirstAndTheNotesMoveBelowThem) {
    picture("c.jpg", 800, 600);
    list->setData({text("Soap on the left")});
    using Photo = ui::info::NoteOutbox::Photo;
    Photo sending{
        1,
        4,
        {"c.jpg", engine::storage::directory(engine::storage::Directory::Temporary), "image/jpeg"},
        ui::info::NoteOutbox::State::Sending,
        0.4,
        ""};
    // Same file and progress as the first, but with its own id, since progress and retry find a
    // photo by id.
    Photo failed = sending;
    failed.id = 2;
    failed.state = ui::info::NoteOutbox::State::Failed;
    failed.error = "Connection Error";
    list->setPending({sending, failed});
    auto t = texts();
    EXPECT_EQ(t[0].first, "Uploading 40%");
    EXPECT_EQ(t[1].first, "Not sent: Connection Error");
    // Searched by its text, because the index depends on how many texts the waiting photos add
    // before it.
    const auto note = std::find_if(t.begin(), t.end(),
                                   [](const auto& p) { return p.first == "Soap on the left"; });
    ASSERT_NE(note, t.end());
    // Each waiting photo takes 460, so with the first at 70 the note starts at 70 + 2 * 460 = 990.
    EXPECT_NEAR(note->second, NotesList::kFirstPhotoTop + 2 * 460, 0.5);
    list->setPendingProgress(1, 0.75);
    EXPECT_EQ(texts()[0].first, "Uploading 75%");

    std::vector<std::uint64_t> retried;
    list->setOnRetry([&](std::uint64_t id) { retried.push_back(id); });
    rt.stage()->insert(list);  // on top, for the taps
    const engine::DisplayObject* retry = nullptr;
    // A std::function rather than auto, since the lambda calls itself and captures its own
    // variable by reference.
    std::function<void(const engine::DisplayObject&)> find = [&](const engine::DisplayObject& o) {
        if (auto* b = dynamic_cast<const engine::widget::Button*>(&o);
            b && b->getLabel() == "Retry")
            retry = b;
        if (o.isGroup())
            for (const auto& c : static_cast<const engine::Group&>(o).children()) find(*c);
    };
    find(*list);
    ASSERT_TRUE(retry);
    tap(*retry);
    // The tap must report the id of the failed photo, 2, and not that of the one still being sent.
    EXPECT_EQ(retried, (std::vector<std::uint64_t>{2}));
}

}  // namespace
