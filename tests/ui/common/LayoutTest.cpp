/*
 * Checks a vertical layout that places each child below the one before and follows later height
 * changes. Three rows of 50, 80 and 30 are inserted first, then heights are changed and the
 * positions, the total height and the number of update calls are compared. A row reports a new
 * height to its layout only while it belongs to one.
 */
#include <gtest/gtest.h>

#include "engine/core/UsageError.h"
#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "ui/common/Layout.h"
#include "ui/common/UIBuilder.h"

using ui::LayoutGroup;
using ui::LinearLayout;

namespace {
struct Stack : ::testing::Test {
    engine::HeadlessRuntime rt;
    std::shared_ptr<LinearLayout> layout = LinearLayout::create();
    std::vector<std::shared_ptr<LayoutGroup>> rows;
    int updates = 0;

    void SetUp() override {
        for (double h : {50.0, 80.0, 30.0}) {
            auto g = LayoutGroup::create();
            g->setHeight(h);  // no parent yet: nobody to tell
            layout->insertChild(g);
            rows.push_back(g);
        }
        // Set after the rows are in, so updates counts later changes alone.
        layout->setOnUpdate([this](LinearLayout&) { ++updates; });
    }
    std::vector<double> ys() const {
        std::vector<double> out;
        for (auto& r : rows) out.push_back(r->y());
        return out;
    }
};
}  // namespace

TEST_F(Stack, InsertStacksEachChildBelowThePrevious) {
    // 50 + 80 = 130 is where the third row starts, and its 30 brings the total to 160.
    EXPECT_EQ(ys(), (std::vector<double>{0, 50, 130}));
    EXPECT_EQ(layout->getHeight(), 160);
    EXPECT_EQ(updates, 0);
}

TEST_F(Stack, AHeightChangeMovesEveryLaterChildAndUpdatesOnce) {
    rows[0]->setHeight(200);
    // The second row moves to 200 and the third to 200 + 80 = 280; adding 30 gives the total of
    // 310.
    EXPECT_EQ(ys(), (std::vector<double>{0, 200, 280}));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(layout->getHeight(), 310);
    rows[1]->setHeight(0);  // the stack closes up
    EXPECT_EQ(ys(), (std::vector<double>{0, 200, 200}));
    EXPECT_EQ(updates, 2);
}

TEST_F(Stack, TheFirstChildKeepsItsOwnYAndOptionsSetTheSize) {
    auto other = LinearLayout::create();
    auto first = LayoutGroup::create();
    // The first child's own y is kept as the start of the stack and counts towards the height: 25
    // + 10 = 35.
    first->setY(25);
    first->setHeight(10);
    other->insertChild(first);
    EXPECT_EQ(first->y(), 25);
    EXPECT_EQ(other->getHeight(), 35);
    EXPECT_EQ(LinearLayout::create()->getHeight(), 0);

    ui::UIBuilder b;
    b.setRoot(rt.stage()).add(rows[2]).option("height", 70).option("width", 300);
    EXPECT_EQ(rows[2]->getHeight(), 70);
    EXPECT_EQ(rows[2]->getWidth(), 300);
    // Taken out of the layout by add, it no longer tells the layout.
    EXPECT_EQ(updates, 0);

    int seen = 0;
    b.add(LinearLayout::create()).option("onUpdate", LinearLayout::UpdateAction([&](LinearLayout&) {
                                             ++seen;
                                         }));
    // add made the new layout the current object, so this calls the action that was just set on
    // it.
    std::dynamic_pointer_cast<LinearLayout>(b.getCurrentObject())->update();
    EXPECT_EQ(seen, 1);
}

TEST_F(Stack, AChildWithoutAHeightIsRefused) {
    // A plain rectangle is not a LayoutGroup and has no layout height to stack by, so it is
    // refused with an exception.
    EXPECT_THROW(layout->insertChild(engine::display::newRect(1, 1)), engine::UsageError);
}
