#pragma once

// An endless strip of labels on a dark band that the finger drags sideways; the label nearest
// the ring in the centre is the chosen one. After the last label the first comes again and
// before the first the last, so item k of the strip (any whole number, 0 at the start) shows
// label k mod n. With 12 month labels, item 12 is "Jan" of the next turn, item -1 "Dec" of
// the turn before.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"
#include "engine/loop/EventLoop.h"
#include "engine/transition/Transition.h"

class HorizontalScroller : public engine::Container {
  public:
    using SelectAction = std::function<void(int index, const std::string& label)>;
    struct Value {
        int index = -1;  // from 1; -1 when the strip is empty
        std::string label;
    };

    // spacing: points between the centres of neighbouring labels; width: the band's width.
    static std::shared_ptr<HorizontalScroller> create(double spacing, double width);
    HorizontalScroller(double spacing, double width);
    ~HorizontalScroller() override;

    // Shows the labels, back at the strip's start with label 1 in the centre. Calls nothing.
    void setData(std::vector<std::string> labels);
    // Centres this label (from 1) in the current turn of the strip, without animation. Calls
    // nothing.
    void setIndex(int index);
    Value getValue() const;
    // Whole turns between the start and the centred item, negative to the left.
    int getCycleIndex() const;
    // Called with (index, label) when the strip has settled on another item.
    void setOnSelectCallback(SelectAction action) { onSelect_ = std::move(action); }

    // The strip's offset (0 at the start, negative when dragged left) and the centred item.
    double offset() const { return offset_; }
    long centredItem() const;
    // The text of item k when it is built (on screen), else nullptr.
    engine::Text* itemText(long k) const;

    static constexpr double kHeight = 110;
    static constexpr double kGlideMs = 100;

  private:
    bool onTouch(const engine::TouchEvent& e);
    void showItems();
    void highlight();
    void glide();
    void stopGlide();
    void settled();
    void moveTo(double offset);
    const std::string& labelOf(long k) const;

    double spacing_, width_;
    std::vector<std::string> labels_;
    double offset_ = 0;
    long settledItem_ = 0;
    engine::GroupRef strip_;
    std::map<long, std::shared_ptr<engine::Text>> items_;
    std::optional<std::pair<double, double>> dragStart_;  // finger x, offset
    engine::transition::Handle glide_ = 0;
    engine::TimerId settleTimer_ = 0;
    SelectAction onSelect_;
};
