#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/widget/ScrollView.h"

namespace engine::widget {

class TableView;

struct RowColor {
    Color normal{1, 1, 1, 1};
    Color over{0.86, 0.9, 0.96, 1};
    bool operator==(const RowColor&) const = default;
};

struct RowOptions {
    double height = 80;
    bool isCategory = false;  // stays at the top while its section scrolls by
    std::optional<RowColor> rowColor;
    std::optional<Color> lineColor;
    nlohmann::json params;
};

// What happens to a row: it is drawn (Render), or touched: the finger rests on it (Press),
// lifts from it (Release, then Tap), swipes it sideways (Swipe) or leaves it to scroll
// (Cancelled, after a Press).
enum class RowPhase { Render, Press, Release, Tap, Swipe, Cancelled };

struct RowEvent {
    RowPhase phase = RowPhase::Render;
    GroupRef row;  // the row's group: (0, 0) is its top-left corner
    std::size_t index = 0;
    const nlohmann::json* params = nullptr;  // the row's parameters, owned by the table
    double width = 0, height = 0;
    bool isCategory = false;
    Direction direction = Direction::None;  // swipes: Left or Right
    TableView* target = nullptr;
    // A category row pinned at the top is drawn a second time, into its own group.
    bool pinnedCopy = false;
};
using RowHandler = std::function<void(const RowEvent&)>;

struct TableViewOptions {
    std::optional<double> left, top, x, y;
    double width = 800, height = 600;
    bool noBackground = false;
    Color backgroundColor{1, 1, 1, 1};
    bool noLines = false;
    RowColor rowColor;
    RowColor categoryColor{{0.93, 0.93, 0.95, 1}, {0.93, 0.93, 0.95, 1}};
    Color lineColor{0.88, 0.88, 0.88, 1};
    // A row reacts only after the finger rested this long (a drag scrolls instead).
    double rowTouchDelay = 110;
    bool isLocked = false;
    bool isBounceEnabled = true;
    double friction = 0.972;
    ScrollListener listener;
    RowHandler onRowRender;
    RowHandler onRowTouch;
    std::string id;
};

// A vertical scroll view of rows. Rows are drawn lazily: a row's group is made (and its render
// handler called) when the row comes into view, and dropped again once it is more than a screen
// away, so a table of any length holds about three screens of row groups at most.
class TableView : public ScrollView {
  public:
    explicit TableView(const TableViewOptions& o);

    void insertRow(const RowOptions& row);
    void deleteRow(std::size_t index);
    void deleteAllRows();
    // Keeps the first count rows and drops the others at once (a list that reuses its rows
    // when it gets fewer items); the rows kept stay drawn.
    void truncateRows(std::size_t count);
    // Drops every drawn row; the rows in view are drawn again.
    void reloadData();
    std::size_t getNumRows() const { return rows_.size(); }
    const nlohmann::json& rowParams(std::size_t index) const;
    // The row's group while it is drawn, else nothing.
    GroupRef viewForRow(std::size_t index) const;
    std::size_t drawnRowCount() const { return drawn_.size(); }
    // The category row pinned at the top now, if any.
    std::optional<std::size_t> pinnedCategory() const { return pinned_; }

    // Scrolls so that the content's y is -y (y = 0 is the top).
    void scrollToY(double y, double timeMs = 400, std::function<void()> onComplete = nullptr);
    void scrollToIndex(std::size_t index, double timeMs = 400,
                       std::function<void()> onComplete = nullptr);

    RowHandler onRowRender;
    RowHandler onRowTouch;

  protected:
    void contentMoved() override;
    bool handleTouch(const TouchEvent& e) override;
    void didRemove() override;

  private:
    struct Row {
        double y = 0, height = 0;
        bool isCategory = false;
        RowColor color;
        Color line;
        nlohmann::json params;
        GroupRef group;
    };
    struct PendingTouch {
        int id = -1;
        std::size_t index = 0;
        double x0 = 0, y0 = 0;
        bool pressed = false, swiping = false;
    };

    void scheduleRefresh();
    void refresh();
    void drawRow(std::size_t index);
    void dropRow(std::size_t index);
    GroupRef buildRowGroup(std::size_t index);
    void updatePinned(double top);
    void relayout();
    std::optional<std::size_t> rowAtViewY(double viewY) const;
    void setRowLook(std::size_t index, bool over);
    void sendRow(RowPhase phase, std::size_t index, Direction direction = Direction::None);
    void pressPending();
    void clearPending(bool sendCancel);

    std::vector<Row> rows_;
    std::vector<std::size_t> categories_;
    std::set<std::size_t> drawn_;
    GroupRef pinnedGroup_;
    std::optional<std::size_t> pinned_;
    bool lines_;
    RowColor rowColor_, categoryColor_;
    Color lineColor_;
    double touchDelay_;
    double totalHeight_ = 0;
    bool refreshPosted_ = false;
    std::optional<PendingTouch> pending_;
    OneShot pressTimer_;
};

std::shared_ptr<TableView> newTableView(const TableViewOptions& o);

}  // namespace engine::widget
