/*
 * Checks the chained calls of UIBuilder against real display objects on a headless stage. The
 * builder keeps a current object: adding moves it to the new object, gotoParent, gotoObject and
 * gotoRoot move it elsewhere, and calls such as position or setTag act on it. Misuse is covered by
 * a table whose cases run one by one and compare the thrown message. The remaining tests build
 * small trees under the fixture's root and then look at the tree, the tags, the texts, the scales
 * or the colours.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Consts.h"
#include "engine/core/UsageError.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "ui/common/Options.h"
#include "ui/common/UIBuilder.h"

using engine::Group;
using nlohmann::json;
using ui::UIBuilder;

namespace {

// Runs op and returns the message it threw ("" when it threw nothing).
std::string failure(const std::function<void()>& op) {
    // Only UsageError is turned into text; another exception type passes through and fails the
    // test. Since an empty result means nothing was thrown, a misuse case needs a non-empty
    // expected message.
    try {
        op();
    } catch (const engine::UsageError& e) {
        return e.what();
    }
    return "";
}

// The runtime is declared first, so it exists before the root group and is destroyed after it. The
// builder starts without a root: a test has to call setRoot itself, and the first misuse cases
// depend on that.
struct BuilderFixture : ::testing::Test {
    engine::HeadlessRuntime rt;
    engine::GroupRef root = Group::create();
    UIBuilder b;
    void SetUp() override { rt.stage()->insert(root); }
};

}  // namespace

// One wrong use of the builder: op receives the fixture's builder, still without a root, and the
// root group it may set. The message must match exactly.
struct MisuseCase {
    const char* name;
    std::function<void(UIBuilder&, const engine::GroupRef&)> op;
    std::string message;
};
// Test lists show the case by name, not as bytes.
void PrintTo(const MisuseCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture supplies the builder and the stage, the second base supplies GetParam. Each case
// gets a new fixture, so no root or tag leaks from one case into the next.
class BuilderMisuse : public BuilderFixture, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(BuilderMisuse, FailsWithItsMessage) {
    EXPECT_EQ(failure([&] { GetParam().op(b, root); }), GetParam().message);
}

// The names become part of the test names, so they must be unique and made of letters and digits
// only. Cases that are not about a missing root call setRoot first; otherwise they would stop at
// "Chain has no root object" and never reach the check they are meant for.
const MisuseCase kMisuse[] = {
    {"NoRootForAdd", [](UIBuilder& b, auto&) { b.addGroup(); }, "Chain has no root object"},
    {"NoRootForGotoRoot", [](UIBuilder& b, auto&) { b.gotoRoot(); }, "Chain has no root object"},
    {"NoRootForTag", [](UIBuilder& b, auto&) { b.setTag("x"); }, "Chain has no root object"},
    {"NoRootForPosition", [](UIBuilder& b, auto&) { b.position(1, 2); },
     "Chain has no root object"},
    {"NullRoot", [](UIBuilder& b, auto&) { b.setRoot(nullptr); }, "Invalid root container"},
    {"ParentOfRoot", [](UIBuilder& b, auto& r) { b.setRoot(r).gotoParent(); },
     "Pointer can't go behind root object"},
    {"TagNotString", [](UIBuilder& b, auto& r) { b.setRoot(r).gotoObject(3); }, "Invalid tag"},
    {"UnknownTag", [](UIBuilder& b, auto& r) { b.setRoot(r).gotoObject("nobody"); },
     "Object doesn't exist"},
    {"JumpToNothing", [](UIBuilder& b, auto& r) { b.setRoot(r).jumpTo(nullptr); },
     "Invalid object"},
    {"SetTagNumber", [](UIBuilder& b, auto& r) { b.setRoot(r).setTag(7); }, "Invalid object tag"},
    {"ToTableNothing", [](UIBuilder& b, auto& r) { b.setRoot(r).toTable(nullptr); },
     "Invalid table"},
    {"InjectNoView", [](UIBuilder& b, auto& r) { b.setRoot(r).inject(ui::ViewModule{}); },
     "Invalid View"},
    {"MissingImage", [](UIBuilder& b, auto& r) { b.setRoot(r).addImage("no/such/file.png"); },
     "Image not found"},
    {"TextMissing", [](UIBuilder& b, auto& r) { b.setRoot(r).addText(json()); }, "Invalid text"},
    {"TextRecordWithoutText",
     [](UIBuilder& b, auto& r) {
         // The record is a valid object but lacks the text key, so it is refused with the same
         // message as a null text.
         b.setRoot(r).addText(json{{"x", 3}});
     },
     "Invalid text"},
    {"AddNothing", [](UIBuilder& b, auto& r) { b.setRoot(r).add(nullptr); }, "Invalid object"},
    {"RectWithoutHeight", [](UIBuilder& b, auto& r) { b.setRoot(r).addRect(100, std::nullopt); },
     "Invalid width or height"},
    {"RectWithoutWidth", [](UIBuilder& b, auto& r) { b.setRoot(r).addRect(std::nullopt, 5); },
     "Invalid width or height"},
    {"TextGivenRecord",
     [](UIBuilder& b, auto& r) {
         // The text is added first so that the current object can take a text; what gets refused
         // is the record given as its new value.
         b.setRoot(r).addText("a").text(json{{"a", 1}});
     },
     "Invalid text"},
    {"TextGivenNothing", [](UIBuilder& b, auto& r) { b.setRoot(r).addText("a").text(json()); },
     "Invalid text"},
    {"TapWithoutAction",
     [](UIBuilder& b, auto& r) { b.setRoot(r).addRect(1, 1).onTap(std::function<void()>{}); },
     "Invalid action"},
    {"ChildrenOfRect", [](UIBuilder& b, auto& r) { b.setRoot(r).addRect(1, 1).removeChildren(); },
     "Invalid object. Only Display Groups can contain children"},
    {"OptionNameNumber", [](UIBuilder& b, auto& r) { b.setRoot(r).option(12, 1); },
     "'option' must be string"},
    {"UnknownOption", [](UIBuilder& b, auto& r) { b.setRoot(r).addGroup().option("frameSize", 1); },
     "Object doesn't contain option: frameSize"},
};

INSTANTIATE_TEST_SUITE_P(Builder, BuilderMisuse, ::testing::ValuesIn(kMisuse),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BuilderFixture, ChainsBuildTheTreeAndTagsFindObjectsAgain) {
    // After addRect the rectangle is the current object, so gotoParent is needed to put the text
    // beside it in the row. After gotoRoot the circle lands next to the row, which gives the root
    // two children and the row two.
    b.setRoot(root)
        .addGroup()
        .setTag("row")
        .position(10, 20)
        .addRect(100, 50)
        .fillColorRGB("#FF0000")
        .setTag("bg")
        .gotoParent()
        .addText("Hello", FONT.at("A2"))
        .setTag("label")
        .gotoRoot()
        .addCircle(5);
    ASSERT_EQ(root->numChildren(), 2u);
    auto row = b.getObjectByTag<Group>("row");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->numChildren(), 2u);
    EXPECT_EQ(row->x(), 10);
    auto label = b.getObjectByTag<engine::Text>("label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(label->size(), 30);
    // Looking up an unknown tag yields null, whereas gotoObject with an unknown tag throws "Object
    // doesn't exist".
    EXPECT_EQ(b.getObjectByTag("nobody"), nullptr);
    EXPECT_EQ(b.getCurrentObject()->kind(), engine::DisplayObject::Kind::Circle);
}

TEST_F(BuilderFixture, GotoParentClimbsFromATaggedObject) {
    // Builds root, outer, an untagged group and deep, nested in that order. From deep, two steps
    // up reach outer, a third reaches the root, and a fourth must throw.
    b.setRoot(root).addGroup().setTag("outer").addGroup().addGroup().setTag("deep").gotoRoot();
    b.gotoObject("deep").gotoParent().gotoParent();
    EXPECT_EQ(b.getCurrentObject(), b.getObjectByTag("outer"));
    b.gotoParent();
    EXPECT_EQ(b.getCurrentObject(), root);
    EXPECT_EQ(failure([&] { b.gotoParent(); }), "Pointer can't go behind root object");
}

TEST_F(BuilderFixture, ASecondObjectTakesOverAUsedTag) {
    b.setRoot(root).addRect(1, 1).setTag("t").gotoRoot().addRect(2, 2).setTag("t");
    // The tag now names the second rectangle, 2 wide. The first one stays in the tree but can no
    // longer be found by this tag.
    EXPECT_EQ(b.getObjectByTag("t")->width(), 2);
    UIBuilder other;
    other.setRoot(root).addCircle(1).setTag("t").gotoRoot().addCircle(2).setTag("c");
    // On a clash the merged builder wins: its "t" is a circle and replaces the rectangle, while
    // its "c" is simply added.
    b.mergeTags(other);
    EXPECT_EQ(b.getObjectByTag("t")->kind(), engine::DisplayObject::Kind::Circle);
    EXPECT_TRUE(b.getObjectByTag("c"));
}

TEST_F(BuilderFixture, TagsSurviveANewRoot) {
    b.setRoot(root).addRect(1, 1).setTag("first");
    auto second = Group::create();
    // Setting a new root moves where objects are added, so this rectangle goes into second, yet
    // the tags collected under the old root are kept.
    b.setRoot(second).addRect(2, 2);
    EXPECT_TRUE(b.getObjectByTag("first"));
    EXPECT_EQ(second->numChildren(), 1u);
}

TEST_F(BuilderFixture, TextFormsAndValues) {
    b.setRoot(root).addText("");  // an empty text is a text
    // A record may carry a number as its text, and 42 becomes "42". Its font record supplies both
    // the name and the size, and x and y place the text.
    b.gotoRoot().addText(
        json{{"text", 42}, {"x", 5}, {"y", 6}, {"font", ui::fontRecord(FONT.at("B4"))}});
    auto t = std::dynamic_pointer_cast<engine::Text>(b.getCurrentObject());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text(), "42");
    EXPECT_EQ(t->font().name, "system-bold");
    EXPECT_EQ(t->size(), 40);
    EXPECT_EQ(t->x(), 5);
    b.gotoRoot().addText("Wide", "system", 33, 200.0, std::nullopt, "center");
    t = std::dynamic_pointer_cast<engine::Text>(b.getCurrentObject());
    EXPECT_EQ(t->size(), 33);
    EXPECT_EQ(t->wrapWidth(), 200);
    EXPECT_EQ(t->align(), "center");
    // Changes the text object already held in t instead of making a new one. Numbers are written
    // in short form: 2.5 gives "2.5" and 7 gives "7", without a decimal point.
    b.text(2.5);
    EXPECT_EQ(t->text(), "2.5");
    b.text(7);
    EXPECT_EQ(t->text(), "7");
}

// The colour is json rather than a string so that a null value can be tried as well. A missing
// alpha stands for 1.
struct ColorCase {
    json hex;
    std::optional<double> alpha;
    engine::Color expected;
};

// Anything but "#" or "0x" followed by six hex digits gives black instead of an error. In
// "#00ff80" the last pair is 80 in hex, or 128, hence 128 / 255. A given alpha is kept even when
// the colour is refused, as the last case shows with 0.3.
TEST(BuilderColor, ParsesOnlySixDigitsBehindAPrefix) {
    const ColorCase cases[] = {
        {"#FF0000", std::nullopt, {1, 0, 0, 1}},
        {"0xff0000", std::nullopt, {1, 0, 0, 1}},
        {"#00ff80", 0.5, {0, 1, 128 / 255.0, 0.5}},
        {"FF0000", std::nullopt, {0, 0, 0, 1}},
        {"#00FF0080", std::nullopt, {0, 0, 0, 1}},
        {"#FFF", std::nullopt, {0, 0, 0, 1}},
        {"#GG0000", std::nullopt, {0, 0, 0, 1}},
        {json(), std::nullopt, {0, 0, 0, 1}},
        {"", 0.3, {0, 0, 0, 0.3}},
    };
    for (const auto& c : cases) {
        const auto got = UIBuilder::parseColor(c.hex, c.alpha);
        EXPECT_NEAR(got.r, c.expected.r, 1e-9) << c.hex;
        EXPECT_NEAR(got.g, c.expected.g, 1e-9) << c.hex;
        EXPECT_NEAR(got.b, c.expected.b, 1e-9) << c.hex;
        EXPECT_NEAR(got.a, c.expected.a, 1e-9) << c.hex;
    }
}

TEST_F(BuilderFixture, FitSetsTheScaleRatherThanMultiplyingIt) {
    // The factor is 100 / 200 = 0.5 and is applied to both axes, so the proportions stay.
    b.setRoot(root).addRect(200, 80).fitX(100);
    auto r = b.getCurrentObject();
    EXPECT_DOUBLE_EQ(r->xScale(), 0.5);
    EXPECT_DOUBLE_EQ(r->yScale(), 0.5);
    // The factor comes from the size on screen, which is already 100, so it is 100 / 100 = 1.
    // Because it replaces the old scale, the rectangle is 200 wide again; fitting twice is not the
    // same as fitting once.
    b.fitX(100);  // now 100 on screen: back to 1
    EXPECT_DOUBLE_EQ(r->xScale(), 1);

    // The smaller of the two factors is used, so that both sides fit: 100 / 400 = 0.25 against 100
    // / 200 = 0.5.
    b.gotoRoot().addRect(400, 200).fitXY(100, 100);
    EXPECT_DOUBLE_EQ(b.getCurrentObject()->xScale(), 0.25);
    EXPECT_DOUBLE_EQ(b.getCurrentObject()->yScale(), 0.25);
    b.gotoRoot().addRect(100, 400).fitXY(100, 100);  // tall: the height limits
    EXPECT_DOUBLE_EQ(b.getCurrentObject()->contentHeight(), 100);
    // Fitting also enlarges: 60 / 20 = 3, and the width grows by the same factor.
    b.gotoRoot().addRect(50, 20).fitY(60);
    EXPECT_DOUBLE_EQ(b.getCurrentObject()->xScale(), 3);
}

TEST_F(BuilderFixture, FitTextShrinksTheFontUntilItFits) {
    b.setRoot(root).addText("A rather long line of text", "system", 40);
    auto t = std::dynamic_pointer_cast<engine::Text>(b.getCurrentObject());
    const double wide = t->contentWidth();
    // Half the measured width is used as the limit, so the test does not depend on the metrics of
    // a particular font.
    b.fitTextX(wide / 2);
    EXPECT_LE(t->contentWidth(), wide / 2);
    EXPECT_LT(t->size(), 40);
    // Raising the size by one point must break the limit again, which proves that the fit did not
    // shrink the text further than needed.
    t->setFontSize(t->size() + 1);
    EXPECT_GT(t->contentWidth(), wide / 2);  // one point larger no longer fits

    // Text that already fits keeps its size of 30: unlike fitX and fitY, these calls do not
    // enlarge.
    b.gotoRoot().addText("Fits", "system", 30).fitTextX(1000).fitTextY(1000);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(b.getCurrentObject())->size(), 30);
    b.fitTextY(10);
    EXPECT_LE(b.getCurrentObject()->contentHeight(), 10);

    UIBuilder rootless;
    // Without a root this call does nothing and does not throw, unlike position or setTag.
    EXPECT_EQ(failure([&] { rootless.fitTextX(10); }), "");
}

TEST_F(BuilderFixture, TrimTextCutsUntilItFitsAndEndsInDots) {
    b.setRoot(root).addText("Short", "system", 30).trimText(1000);
    auto t = std::dynamic_pointer_cast<engine::Text>(b.getCurrentObject());
    EXPECT_EQ(t->text(), "Short");
    // A limit of zero means no limit, so the text stays whole instead of being cut down to dots.
    b.trimText(0, 0);
    EXPECT_EQ(t->text(), "Short");

    b.gotoRoot().addText("A text that is far too long for its box", "system", 30).trimText(150);
    t = std::dynamic_pointer_cast<engine::Text>(b.getCurrentObject());
    EXPECT_LE(t->contentWidth(), 150);
    // Guards the next line: with fewer than three characters, size() - 3 would wrap around, as the
    // size is unsigned.
    ASSERT_GE(t->text().size(), 3u);
    EXPECT_EQ(t->text().substr(t->text().size() - 3), "...");
    // A reverse search limited to position 0 is a test for "starts with". What stands before the
    // dots must be an unchanged beginning of the original text.
    EXPECT_EQ(std::string("A text that is far too long for its box")
                  .rfind(t->text().substr(0, t->text().size() - 3), 0),
              0u);

    // A limit narrower than "..." itself empties the text and still ends in the dots.
    b.gotoRoot().addText("Überlänge", "system", 30).trimText(1);
    // The first letter takes two bytes in UTF-8, so an exact match also shows that no half of it
    // is left before the dots.
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(b.getCurrentObject())->text(), "...");
}

TEST_F(BuilderFixture, OptionCallsTheSetterWithTheFurtherValues) {
    auto g = Group::create();
    std::vector<double> seen;
    // The setter is attached to this one group under its option name. It clears seen on each call,
    // so an expectation sees only the latest values, and it records -1 for an argument that is not
    // a number.
    ui::setOption(*g, "frameSize", [&](const ui::OptionArgs& args) {
        seen.clear();
        for (std::size_t i = 0; i < args.size(); ++i)
            seen.push_back(ui::numberArg(args, i).value_or(-1));
    });
    b.setRoot(root).add(g).option("frameSize", 210, 999.5);
    EXPECT_EQ(seen, (std::vector<double>{210, 999.5}));
    b.option("frameSize", "text");
    EXPECT_EQ(seen, (std::vector<double>{-1}));
    // The setter is called even without further values; it gets an empty list, which empties seen.
    b.option("frameSize");
    EXPECT_TRUE(seen.empty());
}

TEST_F(BuilderFixture, InjectBuildsIntoTheSameTreeAndTags) {
    ui::ViewModule view = [](UIBuilder& vb, const json& params) {
        vb.addGroup().setTag("injected").addText(params.value("title", ""));
    };
    std::vector<engine::ObjectRef> list;
    // After inject the current object is the one the view ended on, here the text, and that is
    // what toTable appends to the list. The tag set inside the view can be found through the outer
    // builder.
    b.setRoot(root).inject(view, {{"title", "Hi"}}).toTable(&list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(list[0])->text(), "Hi");
    EXPECT_TRUE(b.getObjectByTag("injected"));
}

TEST_F(BuilderFixture, RemoveChildrenEmptiesTheGroupAndTapsReachTheAction) {
    int taps = 0;
    // The gotoParent between the two rectangles puts both of them into g, so there are two
    // children to remove. The tag still finds the emptied group afterwards.
    b.setRoot(root).addGroup().setTag("g").addRect(10, 10).gotoParent().addRect(10, 10);
    b.gotoObject("g").removeChildren();
    EXPECT_EQ(b.getObjectByTag<Group>("g")->numChildren(), 0u);
    // The touches below are sent to the stage and reach this rectangle because the fixture has
    // inserted the root there.
    b.gotoRoot().addRect(100, 100).position(200, 200).onTap([&] { ++taps; });
    rt.touch(engine::TouchPhase::Began, 200, 200);
    rt.touch(engine::TouchPhase::Ended, 200, 200);
    EXPECT_EQ(taps, 1);
}
