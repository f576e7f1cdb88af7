#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Shapes.h"
#include "engine/transition/Easing.h"
#include "engine/widget/Ticker.h"

namespace engine::widget {

class ScrollView;

// A drag of the content: it began, moved, or ended (the finger lifted or the touch was taken).
enum class ScrollPhase { Began, Moved, Ended };
// The way the content last moved, or a row was swiped.
enum class Direction { None, Up, Down, Left, Right };

struct ScrollEvent {
    ScrollPhase phase = ScrollPhase::Began;
    double x = 0, y = 0, xStart = 0, yStart = 0;
    Direction direction = Direction::None;  // of the last movement
    bool limitReached = false;
    ScrollView* target = nullptr;
};
using ScrollListener = std::function<void(const ScrollEvent&)>;

struct ScrollViewOptions {
    // left/top place the view's top-left corner; x/y its centre (they win).
    std::optional<double> left, top, x, y;
    double width = 800, height = 600;
    double scrollWidth = 0, scrollHeight = 0;  // 0: the extent of the content
    bool horizontalScrollDisabled = false, verticalScrollDisabled = false;
    bool isLocked = false;
    bool hideBackground = false;
    Color backgroundColor{1, 1, 1, 1};
    bool isBounceEnabled = true;
    // Share of the speed kept per 1/60 s while the content coasts.
    double friction = 0.972;
    ScrollListener listener;
    std::string id;
};

struct ScrollToOptions {
    std::optional<double> x, y;  // content position; unset keeps the current one
    double time = 400;           // ms; 0 moves at once
    easing::Fn easing = easing::outQuad;
    std::function<void()> onComplete;
};

// A clipping view whose content follows the finger, coasts after a flick and springs back from
// its ends. Its box is [0, width] x [0, height] from its origin (the top-left corner). Objects
// inserted into it go into the scrolled content; the content position is the content's offset
// (0, 0 at the top-left, negative when scrolled down or right).
class ScrollView : public Container {
  public:
    explicit ScrollView(const ScrollViewOptions& o);
    ~ScrollView() override;

    using Group::insert;
    void insert(std::size_t index, const ObjectRef& child) override;
    const GroupRef& content() const { return content_; }

    Point getContentPosition() const { return {content_->x(), content_->y()}; }
    void setContentPosition(double x, double y);
    // Moves the content there over o.time; the last frame lands exactly on the target.
    void scrollToPosition(const ScrollToOptions& o);
    void scrollToTop(double timeMs = 400);

    void setScrollWidth(double w) { scrollWidth_ = w; }
    void setScrollHeight(double h) { scrollHeight_ = h; }
    double scrollWidth() const;
    double scrollHeight() const;
    // Range of the content position: [min, 0] per axis.
    double minContentX() const;
    double minContentY() const;

    void setIsLocked(bool locked);
    bool isLocked() const { return locked_; }
    void setHorizontalScrollDisabled(bool d) { horizontalOff_ = d; }
    void setVerticalScrollDisabled(bool d) { verticalOff_ = d; }
    void setBounceEnabled(bool b) { bounce_ = b; }

    // A child that began a touch hands it over: the child is sent Cancelled, the view takes
    // the touch's focus and drags from the touch's current point.
    void takeFocus(const TouchEvent& e);
    // Whether the content coasts or animates now.
    bool isMoving() const { return motion_ != Motion::None; }
    bool isDragging() const { return dragging_; }
    void stopMotion();

    ScrollListener listener;
    // Called after every change of the content position (a drag, coasting, an animation or a
    // set): what follows the scroll moves only when the scroll does.
    std::function<void()> contentListener;
    std::string id;

  protected:
    // Runs after every change of the content position.
    virtual void contentMoved() {}
    virtual bool handleTouch(const TouchEvent& e);
    void beginDrag(const TouchEvent& e);
    void dragTo(const TouchEvent& e);
    void endDrag(const TouchEvent& e);
    void notify(ScrollPhase phase, const TouchEvent& e);
    void didRemove() override;

    GroupRef content_;
    std::shared_ptr<RectShape> background_;

  private:
    enum class Motion { None, Coast, Animate };
    struct Sample {
        double t, x, y;
    };
    void moveContent(double x, double y);
    void step(double now);
    void coast(double dt);
    void springBackOrStop();
    bool outOfRange() const;

    double scrollWidth_, scrollHeight_;
    bool horizontalOff_, verticalOff_, locked_, bounce_;
    double friction_;
    // Drag state.
    bool dragging_ = false;
    int dragId_ = -1;
    double touchX0_ = 0, touchY0_ = 0, contentX0_ = 0, contentY0_ = 0;
    double lastDx_ = 0, lastDy_ = 0;
    std::deque<Sample> samples_;
    // Coasting and animation.
    Motion motion_ = Motion::None;
    FrameTicker ticker_;
    double lastFrame_ = 0;
    double vx_ = 0, vy_ = 0;  // units per ms
    double animStart_ = 0, animTime_ = 0, fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
    easing::Fn animEasing_;
    std::function<void()> animDone_;
};

std::shared_ptr<ScrollView> newScrollView(const ScrollViewOptions& o);

}  // namespace engine::widget
