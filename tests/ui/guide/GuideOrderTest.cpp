// The guide's order and gate, the rows' heights and the tutorial page's address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "_support/BuildDir.h"
#include "engine/headless/HeadlessRuntime.h"
#include "modules/guide/GuideController.h"
#include "ui/guide/ItemsList.h"
#include "ui/guide/TutorialView.h"

using nlohmann::json;

namespace {

// "id:flags" with flags a(ctive), r(equired), c(omplete).
TutorialModel tutorial(int id, const std::string& flags) {
    // A flag letter missing from the string becomes an explicit false, so "ar" gives an active,
    // required tutorial with is_complete false. The title and link are built from the id, which
    // lets the address test predict the link from the id alone.
    return TutorialModel(json{{"assignment_id", id},
                              {"title", "T" + std::to_string(id)},
                              {"description", "d"},
                              {"link", "http://127.0.0.1:9/training/page/" + std::to_string(id)},
                              {"is_active", flags.find('a') != std::string::npos},
                              {"is_required", flags.find('r') != std::string::npos},
                              {"is_complete", flags.find('c') != std::string::npos}});
}

// The id is dereferenced unchecked, so every tutorial passed in needs an assignment_id.
std::vector<std::int64_t> ids(const std::vector<ListedTutorial>& listed) {
    std::vector<std::int64_t> out;
    for (const auto& l : listed) out.push_back(*l.tutorial.id());
    return out;
}

}  // namespace

// Each case runs one server answer through both orderForGuide and holdsAtGuide. The order has
// three groups: incomplete required, incomplete optional, then complete ones whether required or
// not, with the server's order kept inside each group. For example 1 "arc", 2 "a", 3 "ar" comes
// out as 3, 2, 1.
TEST(GuideOrder, IncompleteRequiredFirstCompleteLastInactiveDropped) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> answer;
        std::vector<std::int64_t> expected;
        // True when the answer has a tutorial that is active, required and not complete. One such
        // tutorial is enough, and a required one that is inactive or complete does not count.
        bool holds;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}, false},
        {"server order among equals", {{1, "a"}, {2, "a"}, {3, "a"}}, {1, 2, 3}, false},
        {"required before optional",
         {{1, "a"}, {2, "ar"}, {3, "a"}, {4, "ar"}},
         {2, 4, 1, 3},
         true},
        {"complete required after every incomplete",
         {{1, "arc"}, {2, "a"}, {3, "ar"}},
         {3, 2, 1},
         true},
        {"complete ones keep the server order",
         {{1, "ac"}, {2, "arc"}, {3, "ac"}},
         {1, 2, 3},
         false},
        {"inactive required neither listed nor holding", {{1, "r"}, {2, "a"}}, {2}, false},
    };
    // Ids in the cases must run 1, 2, 3 and so on in answer order, because the index check below
    // compares each position with the id. In the last case tutorial 2 is listed alone yet keeps
    // index 2, so dropped tutorials still use up a position.
    for (const Case& c : cases) {
        std::vector<TutorialModel> answer;
        for (const auto& [id, flags] : c.answer) answer.push_back(tutorial(id, flags));
        const auto listed = orderForGuide(answer);
        EXPECT_EQ(ids(listed), c.expected) << c.name;
        EXPECT_EQ(holdsAtGuide(answer), c.holds) << c.name;
        // Each keeps its position (from 1) in the server's answer.
        for (const auto& l : listed) EXPECT_EQ(l.index, *l.tutorial.id()) << c.name;
    }
}

TEST(GuideOrder, TutorialAddressCarriesUserAssignmentAndState) {
    EXPECT_EQ(TutorialView::pageAddress(tutorial(7, "ar"), 42),
              "http://127.0.0.1:9/training/page/7?user_id=42&assignment_id=7&is_complete=0");
    const std::string done = TutorialView::pageAddress(tutorial(8, "arc"), 42);
    // The tail "&is_complete=1" is 14 characters long, so this compares exactly the last
    // parameter.
    EXPECT_EQ(done.substr(done.size() - 14), "&is_complete=1");
    // A link with its own query keeps it.
    TutorialModel withQuery(json{{"assignment_id", 3}, {"link", "http://h.example/p?x=1"}});
    // The link already has a "?", so the parameters are joined with "&". The record has no
    // is_complete member, which counts as 0.
    EXPECT_EQ(TutorialView::pageAddress(withQuery, 5),
              "http://h.example/p?x=1&user_id=5&assignment_id=3&is_complete=0");
}

// The tutorial travels between scenes as a JSON record, so a field dropped by toRecord would be
// missing on the tutorial page. Comparing all fields catches that.
TEST(GuideOrder, SceneParameterRoundTripsTheTutorial) {
    const TutorialModel original = tutorial(9, "arc");
    const TutorialModel back(TutorialView::toRecord(original));
    EXPECT_EQ(back.fields(), original.fields());
}

TEST(GuideOrder, RowHeightGrowsWithTextFromAFloorOf250) {
    TutorialModel shortOne(json{{"title", "A"}, {"description", "B"}});
    EXPECT_DOUBLE_EQ(ui::guide::ItemsList::rowHeight(shortOne, 800), 250);
    TutorialModel longOne(
        json{{"title", std::string(100, 'x')}, {"description", std::string(300, 'y')}});
    // Title and description lengths are added: 100 + 300 = 400 characters give 230 + 400 / 800 *
    // 700 = 580. The two characters of the short tutorial would give 231.75 and are raised to the
    // floor of 250. Missing texts end at the floor too.
    EXPECT_DOUBLE_EQ(ui::guide::ItemsList::rowHeight(longOne, 800), 230 + 400.0 / 800 * 700);
    TutorialModel noText(json::object());
    EXPECT_DOUBLE_EQ(ui::guide::ItemsList::rowHeight(noText, 800), 250);
}

TEST(GuideList, HeaderStaysOnTopAndOnlyTutorialRowsAnswerTouches) {
    engine::RuntimeConfig cfg;
    cfg.resourceDir = quillora::test::resourceDir();
    engine::HeadlessRuntime rt(cfg);
    auto list = ui::guide::ItemsList::create(0, 100, 800, 1000);
    rt.stage()->insert(list);
    std::vector<TutorialModel> answer;
    for (int i = 1; i <= 12; ++i) answer.push_back(tutorial(i, i == 5 ? "ar" : "a"));
    list->setData(orderForGuide(answer));
    // Twelve tutorials and the header, which is row 0.
    ASSERT_EQ(list->getNumRows(), 13u);
    EXPECT_EQ(list->rowParams(0)["index"], ui::guide::ItemsList::kHeaderIndex);
    std::vector<std::int64_t> touched;
    list->setTouchCallback([&](const ListedTutorial& t) { touched.push_back(*t.tutorial.id()); });

    list->scrollToY(1500, 0);
    rt.advance(100);
    ASSERT_TRUE(list->pinnedCategory().has_value());
    EXPECT_EQ(*list->pinnedCategory(), 0u);

    // A release on a tutorial row hands over that tutorial; the header takes no touch.
    list->scrollToY(0, 0);
    rt.advance(100);
    auto tap = [&](double y) {
        rt.touch(engine::TouchPhase::Began, 400, y, 1);
        rt.advance(200);
        rt.touch(engine::TouchPhase::Ended, 400, y, 1);
        rt.advance(100);
    };
    tap(100 + 200);        // the header
    // The list's top is at 100, so this lands 450 below it, in the row after the header. Tutorial
    // 5 is the sole required one and was sorted there from fifth place.
    tap(100 + 350 + 100);  // the first row: the required one
    EXPECT_EQ(touched, std::vector<std::int64_t>{5});

    // Deleting the rows takes the header away as well, whereas an empty answer puts up two rows:
    // the header and the hint at row 1. A caller can thus tell "nothing loaded" from "nothing
    // assigned".
    list->deleteRows();
    EXPECT_EQ(list->getNumRows(), 0u);
    list->setData({});
    ASSERT_EQ(list->getNumRows(), 2u);
    EXPECT_EQ(list->rowParams(1)["index"], ui::guide::ItemsList::kEmptyIndex);
}
