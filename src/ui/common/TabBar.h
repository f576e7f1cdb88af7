#pragma once

// A band of tabs in the brand gradient: white labels (35 points) in equal columns over the
// screen width less 130 points, and a 4-point underline under the selected one. A touch that
// begins on a drawn label's column selects that tab. The order screen's bar and the order
// lists' bar are made of it.
//
//   auto bar = TabBar::create({"Open Orders", "Order History"}, 2, {showOpen, showHistory});
//   bar->setTab(2);  // slides the underline, calls showHistory

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/transition/Transition.h"

namespace ui {

class TabBar : public engine::Group {
  public:
    using Action = std::function<void()>;
    // columns: how many columns the width is split into; the labels fill the first of them
    // (a column without a label stays empty and does not react). actions: one per column.
    // Place the bar with setY (its top edge).
    static std::shared_ptr<TabBar> create(std::vector<std::string> labels, int columns,
                                          std::vector<Action> actions);
    TabBar(std::vector<std::string> labels, int columns, std::vector<Action> actions);

    // Remembers the tab, slides the underline to its column in 200 ms and calls its action,
    // also when the tab is already selected. Numbers outside the columns do nothing.
    void setTab(int number);
    // The remembered number (1 at first).
    int getTab() const { return tab_; }
    // The centre x of a tab's column (content coordinates).
    double columnCentre(int number) const;
    // The tab whose column holds x, when a label is drawn there; 0 otherwise.
    int tabAt(double x) const;
    int labelCount() const { return static_cast<int>(labels_.size()); }
    // New words for the drawn labels (a site's own wording after another sign-in); extra
    // words are ignored.
    void setLabels(const std::vector<std::string>& labels);
    const std::shared_ptr<engine::RectShape>& underline() const { return underline_; }

    static constexpr double kHeight = 100;
    static constexpr double kUnderlineMs = 200;

  protected:
    void build();

  private:
    bool onTouch(const engine::TouchEvent& e);

    std::vector<std::string> labels_;
    std::vector<std::shared_ptr<engine::Text>> texts_;
    int columns_;
    std::vector<Action> actions_;
    int tab_ = 1;
    double left_ = 0, column_ = 0;
    std::shared_ptr<engine::RectShape> underline_;
    engine::transition::Handle slide_ = 0;
};

}  // namespace ui
