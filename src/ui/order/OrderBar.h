#pragma once

// The order screen's tab bar: "Status", "Info" and "Ticket" in white on the brand gradient,
// in three equal columns over the screen width less 130 points, with a 4-point underline under
// the selected one. Without the site's PAYMENTS flag "Ticket" is not drawn (its column stays
// empty and does not react). A touch that begins on a label's column selects that tab.

#include <array>
#include <functional>
#include <memory>

#include "engine/display/DisplayObject.h"
#include "engine/display/Shapes.h"
#include "engine/transition/Transition.h"

namespace order {

class OrderBar : public engine::Group {
  public:
    using Action = std::function<void()>;
    // The actions of tabs 1, 2 and 3. Place the bar with setY (its top edge).
    static std::shared_ptr<OrderBar> create(std::array<Action, 3> actions);
    explicit OrderBar(std::array<Action, 3> actions);

    // Remembers the tab, slides the underline to its column in 200 ms and calls its action,
    // also when the tab is already selected. Numbers outside 1-3 do nothing.
    void setTab(int number);
    // The remembered number (1 at first).
    int getTab() const { return tab_; }
    // The centre x of a tab's column (content coordinates).
    double columnCentre(int number) const;
    // The tab whose column holds x, when a label is drawn there; 0 otherwise.
    int tabAt(double x) const;
    bool hasTicketLabel() const { return ticketLabel_; }
    const std::shared_ptr<engine::RectShape>& underline() const { return underline_; }

    static constexpr double kHeight = 100;
    static constexpr double kUnderlineMs = 200;

  private:
    void build();
    bool onTouch(const engine::TouchEvent& e);

    std::array<Action, 3> actions_;
    int tab_ = 1;
    bool ticketLabel_ = true;
    double left_ = 0, column_ = 0;
    std::shared_ptr<engine::RectShape> underline_;
    engine::transition::Handle slide_ = 0;
};

}  // namespace order
