/*
 * Tests a scrolling table that draws only the rows near its view: how many it keeps drawn, how a
 * touch becomes a press, tap, swipe or scroll, how category rows pin to the top, and what deleting
 * rows leaves behind. The fixture's callbacks count the drawings and record the row touches, and
 * the tests compare these with the table's own answers. Each test calls make first, since the
 * table does not exist before it, and then moves time and fingers by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/UsageError.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/widget/TableView.h"

using namespace engine;
using namespace engine::widget;

namespace {

constexpr double kRowHeight = 60;
constexpr double kViewHeight = 600;  // ten rows a screen

// The part of a row event the tests compare. The defaulted equality lets whole vectors be checked
// at once, so an extra, missing or reordered event fails too.
struct Touch {
    RowPhase phase;
    std::size_t index;
    Direction direction;
    bool operator==(const Touch&) const = default;
};

class TableViewTest : public ::testing::Test {
  protected:
    // Builds the table, puts it on the stage and fills it with rows titled by their index. The
    // delay is how long, in milliseconds, a finger must rest before its row is pressed.
    void make(std::size_t rows, double delay = 110) {
        TableViewOptions o;
        o.left = 0;
        o.top = 100;
        o.width = 800;
        o.height = kViewHeight;
        o.rowTouchDelay = delay;
        o.onRowRender = [this](const RowEvent& e) {
            ++renders;
            if (e.pinnedCopy) ++pinnedRenders;
            // Sampled during drawing, so a peak inside a single jump is caught even if the table
            // has dropped rows again by the time a test looks.
            maxDrawn = std::max(maxDrawn, e.target->drawnRowCount());
            auto t = display::newText(e.params->value("title", ""), {"system", 24});
            t->setPosition(100, e.height / 2);
            e.row->insert(t);
        };
        o.onRowTouch = [this](const RowEvent& e) {
            touches.push_back({e.phase, e.index, e.direction});
        };
        table = newTableView(o);
        rt.stage()->insert(table);
        for (std::size_t i = 0; i < rows; ++i)
            table->insertRow({kRowHeight,
                              false,
                              std::nullopt,
                              std::nullopt,
                              {{"title", "Row " + std::to_string(i)}}});
        // Time has to move once after the inserts before a test looks at the drawn rows; a test
        // that inserts rows of its own does the same.
        rt.advance(1);
    }
    // The content moves up as the table scrolls down, so its y is negated: a content y of -180 is
    // a scroll of 180.
    double top() const { return -table->getContentPosition().y; }

    HeadlessRuntime rt;
    std::shared_ptr<TableView> table;
    std::size_t renders = 0, maxDrawn = 0, pinnedRenders = 0;
    std::vector<Touch> touches;
};

// At most the screen in view, a quarter screen drawn ahead and a screen kept either side.
constexpr std::size_t kMaxDrawn = 3 * 10 + 4;

}  // namespace

TEST_F(TableViewTest, TenThousandRowsKeepAboutAScreenOfRowGroups) {
    make(10000);
    // Ten rows fill the view and a quarter screen ahead is 2.5 more, which touches 13 rows; 14
    // leaves one to spare.
    EXPECT_LE(table->drawnRowCount(), 14u);
    EXPECT_GE(table->drawnRowCount(), 10u);
    EXPECT_TRUE(table->viewForRow(0));
    EXPECT_FALSE(table->viewForRow(100));

    // All the way down, slowly, then a long jump back.
    table->scrollToY(10000 * kRowHeight - kViewHeight, 20000);
    // The 700 frames must outlast the 20000 ms scroll, about 28.6 ms a frame, or the end position
    // checked below is not reached.
    for (int i = 0; i < 700; ++i) {
        rt.advance(EventLoop::kFrameIntervalMs);
        ASSERT_LE(table->drawnRowCount(), kMaxDrawn) << "at " << top();
    }
    EXPECT_DOUBLE_EQ(top(), 10000 * kRowHeight - kViewHeight);
    EXPECT_TRUE(table->viewForRow(9999));
    EXPECT_FALSE(table->viewForRow(0));
    // 3000 / 60 puts row 50 at the top. A scroll of 0 ms takes effect within the call, so no time
    // is advanced before the checks.
    table->scrollToY(3000, 0);
    EXPECT_LE(table->drawnRowCount(), kMaxDrawn);
    EXPECT_TRUE(table->viewForRow(50));
    EXPECT_FALSE(table->viewForRow(9999));
    EXPECT_LE(maxDrawn, kMaxDrawn);
    // A drawn row shows its own parameters.
    auto row = table->viewForRow(52);
    ASSERT_TRUE(row);
    // The render callback inserts the label last, which is why the last child can be cast to Text.
    EXPECT_EQ(std::static_pointer_cast<Text>(row->child(row->numChildren() - 1))->text(), "Row 52");
}

TEST_F(TableViewTest, ARowTouchThatMovesScrollsAndIsNoTap) {
    make(100);
    // The table starts at y 100, so y 400 is 300 px into it, and 300 / 60 is row 5 while nothing
    // is scrolled.
    rt.touch(TouchPhase::Began, 400, 400, 1);  // row 5
    rt.advance(40);
    rt.touch(TouchPhase::Moved, 402, 380, 1);
    rt.advance(40);
    rt.touch(TouchPhase::Moved, 404, 300, 1);
    rt.advance(200);  // past the row delay
    rt.touch(TouchPhase::Ended, 404, 300, 1);
    rt.advance(2000);
    EXPECT_TRUE(touches.empty());
    EXPECT_GT(top(), 0);
}

TEST_F(TableViewTest, RowTouchPhases) {
    make(100);
    // A finger that rests presses the row after the delay; lifting releases and taps it.
    rt.touch(TouchPhase::Began, 400, 400, 1);
    // 60 ms is short of the 110 ms delay; the next 100 make it 160 and bring the press.
    rt.advance(60);
    EXPECT_TRUE(touches.empty());
    rt.advance(100);
    EXPECT_EQ(touches, (std::vector<Touch>{{RowPhase::Press, 5, Direction::None}}));
    rt.touch(TouchPhase::Ended, 400, 400, 1);
    EXPECT_EQ(touches, (std::vector<Touch>{{RowPhase::Press, 5, Direction::None},
                                           {RowPhase::Release, 5, Direction::None},
                                           {RowPhase::Tap, 5, Direction::None}}));

    // A quick tap still gets all three.
    touches.clear();
    rt.touch(TouchPhase::Began, 400, 170, 2);  // row 1
    rt.advance(30);
    // Lifted after 30 ms, before the delay could press the row, so the lift itself delivers press,
    // release and tap in that order.
    rt.touch(TouchPhase::Ended, 400, 170, 2);
    EXPECT_EQ(touches, (std::vector<Touch>{{RowPhase::Press, 1, Direction::None},
                                           {RowPhase::Release, 1, Direction::None},
                                           {RowPhase::Tap, 1, Direction::None}}));

    // A pressed row that then scrolls is cancelled, not released.
    touches.clear();
    rt.touch(TouchPhase::Began, 400, 400, 3);
    rt.advance(200);
    rt.touch(TouchPhase::Moved, 400, 300, 3);
    rt.touch(TouchPhase::Ended, 400, 300, 3);
    EXPECT_EQ(touches, (std::vector<Touch>{{RowPhase::Press, 5, Direction::None},
                                           {RowPhase::Cancelled, 5, Direction::None}}));

    // Sideways: a swipe, with its direction.
    touches.clear();
    // The cancelled drag may have scrolled the table. Back at 0, y 400 is row 5 again and the last
    // check can show that the swipe did not scroll.
    table->setContentPosition(0, 0);
    rt.touch(TouchPhase::Began, 500, 400, 4);
    rt.advance(30);
    rt.touch(TouchPhase::Moved, 440, 402, 4);
    // Two sideways moves, 120 px in all against 4 px down, still give one swipe, and no press
    // because only 30 ms have passed.
    rt.touch(TouchPhase::Moved, 380, 404, 4);
    rt.touch(TouchPhase::Ended, 380, 404, 4);
    EXPECT_EQ(touches, (std::vector<Touch>{{RowPhase::Swipe, 5, Direction::Left}}));
    EXPECT_DOUBLE_EQ(top(), 0);
}

TEST_F(TableViewTest, ATouchThatCatchesAFlickPressesNothing) {
    make(500);
    rt.touch(TouchPhase::Began, 400, 600, 1);
    // 300 px in three frames, lifted without a rest, leaves the table moving on its own.
    for (int i = 1; i <= 3; ++i) {
        rt.advance(EventLoop::kFrameIntervalMs);
        rt.touch(TouchPhase::Moved, 400, 600 - i * 100, 1);
    }
    rt.touch(TouchPhase::Ended, 400, 300, 1);
    rt.advance(100);
    // Without motion left to catch, the second touch would be an ordinary press, so the test stops
    // here if the table is already still.
    ASSERT_TRUE(table->isMoving());
    rt.touch(TouchPhase::Began, 400, 400, 2);
    rt.advance(200);
    rt.touch(TouchPhase::Ended, 400, 400, 2);
    EXPECT_TRUE(touches.empty());
    EXPECT_FALSE(table->isMoving());
}

TEST_F(TableViewTest, CategoryRowsStayAtTheTopOfTheirSection) {
    make(0);
    // Sections of one category row and nine rows.
    for (int s = 0; s < 5; ++s)
        for (int i = 0; i < 10; ++i)
            table->insertRow({kRowHeight,
                              i == 0,
                              std::nullopt,
                              std::nullopt,
                              {{"title", "S" + std::to_string(s) + " " + std::to_string(i)}}});
    rt.advance(1);
    EXPECT_FALSE(table->pinnedCategory());
    table->scrollToY(3 * kRowHeight, 0);  // inside section 0
    ASSERT_TRUE(table->pinnedCategory());
    EXPECT_EQ(*table->pinnedCategory(), 0u);
    EXPECT_EQ(pinnedRenders, 1u);
    // Section 1 starts at 10 * 60 = 600 and the scroll is 570, so its header is 30 px below the
    // top and section 0 is still the pinned one.
    table->scrollToY(9.5 * kRowHeight, 0);  // section 1's header pushes it up by half a row
    EXPECT_EQ(*table->pinnedCategory(), 0u);
    table->scrollToY(12 * kRowHeight, 0);
    EXPECT_EQ(*table->pinnedCategory(), 10u);
    // A touch on the pinned header is that header's.
    rt.touch(TouchPhase::Began, 400, 110, 1);
    rt.touch(TouchPhase::Ended, 400, 110, 1);
    ASSERT_FALSE(touches.empty());
    EXPECT_EQ(touches.back().index, 10u);
}

TEST_F(TableViewTest, DeleteAndReload) {
    make(30);
    const std::size_t before = renders;
    table->reloadData();
    EXPECT_EQ(renders, before * 2);  // the rows in view drawn again
    table->deleteRow(0);
    EXPECT_EQ(table->getNumRows(), 29u);
    EXPECT_EQ(table->rowParams(0)["title"], "Row 1");
    // Scrolled away from the top first, so that the zero checked below shows that deleting all
    // rows resets the position.
    table->scrollToY(500, 0);
    table->deleteAllRows();
    EXPECT_EQ(table->getNumRows(), 0u);
    EXPECT_EQ(table->drawnRowCount(), 0u);
    EXPECT_DOUBLE_EQ(top(), 0);
    rt.touch(TouchPhase::Began, 400, 300, 1);
    rt.touch(TouchPhase::Ended, 400, 300, 1);
    EXPECT_TRUE(touches.empty());
    EXPECT_THROW(table->rowParams(0), UsageError);
}

TEST_F(TableViewTest, TruncatingKeepsTheFirstRowsAndTheirDrawing) {
    make(10000);
    const std::size_t before = renders;
    // Rows 0 to 2 were already drawn by make, so cutting the table to them should only drop
    // drawings, and the render count stays as it was.
    table->truncateRows(3);
    rt.advance(1);
    EXPECT_EQ(table->getNumRows(), 3u);
    EXPECT_EQ(table->drawnRowCount(), 3u);
    EXPECT_EQ(renders, before);  // the rows kept are not drawn again
    EXPECT_DOUBLE_EQ(table->scrollHeight(), 3 * kRowHeight);
    EXPECT_EQ(table->rowParams(2)["title"], "Row 2");
    table->truncateRows(5);  // more than there are: nothing changes
    EXPECT_EQ(table->getNumRows(), 3u);
}
