#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

// Delivers touches to the display tree: from the topmost object under the finger downwards
// until a listener handles the event. An object with touch focus gets every further event of
// that touch. Taps are reported when a touch ends close to where it began.
class TouchDispatcher {
  public:
    explicit TouchDispatcher(GroupRef root) : root_(std::move(root)) {}

    // Raw input from the runtime, in content coordinates.
    void touch(TouchPhase phase, double x, double y, int id, double timeMs);

    // Touch focus: every further event of touch `id` goes to obj (nullptr releases it).
    void setFocus(DisplayObject* obj, int id);
    DisplayObject* focus(int id) const;

    // Objects under the point, topmost first (a group follows the children it holds).
    std::vector<DisplayObject*> hitTest(double x, double y) const;
    // Listener of last resort (the runtime's own handlers).
    void setFallback(TouchListener fn) { fallback_ = std::move(fn); }
    // While set, touches are swallowed (scene transitions).
    void setBlocked(bool b) { blocked_ = b; }
    // Something the runtime draws over the whole tree that takes every touch while it is up
    // (a native alert): while covered() says so, a touch that begins reaches nothing, and one
    // under way is cancelled at its next event, as a phone does when an alert opens.
    void setCover(std::function<bool()> covered) { covered_ = std::move(covered); }
    bool covered() const { return covered_ && covered_(); }

    static constexpr double kTapSlop = 12;      // content units a tap may move
    static constexpr double kMultiTapMs = 350;  // time between taps of a double tap

  private:
    struct Active {
        double xStart, yStart, startTime;
        bool moved = false;
    };
    bool collect(DisplayObject* obj, Point parentPoint, std::vector<DisplayObject*>& out) const;
    bool deliver(TouchEvent e);
    void cancelUnderCover(double x, double y, int id, double now);
    void deliverTap(double x, double y);

    GroupRef root_;
    std::map<int, Active> active_;
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    TouchListener fallback_;
    std::function<bool()> covered_;
    bool blocked_ = false;
    double lastTapTime_ = -1e9, lastTapX_ = 0, lastTapY_ = 0;
    int tapCount_ = 0;
};

}  // namespace engine
