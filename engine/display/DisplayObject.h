#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Geometry.h"
#include "engine/display/Paint.h"

namespace engine {

class DisplayObject;
class Group;
using ObjectRef = std::shared_ptr<DisplayObject>;
using GroupRef = std::shared_ptr<Group>;

// Where a touch is in its life: it began, moved, ended with the finger lifted, or was taken away
// (an alert opened, a scroll took over).
enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;            // content coordinates
    double xStart = 0, yStart = 0;  // where the touch began
    int id = 0;                     // touch id (multi-touch)
    double time = 0;
    DisplayObject* target = nullptr;  // the object whose listener is called
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;
    DisplayObject* target = nullptr;
};

// Listeners return true when they handled the event, which stops its propagation.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

// Marks the tree as changed so the runtime draws the next frame, all of the screen (objects
// report their own changes, which redraw only where they were and are).
void markDisplayDirty();
bool takeDisplayDirty();
bool isDisplayDirty();
// Called on every change of the display (a runtime that draws asks its loop for a frame).
void setDisplayChangeHandler(std::function<void()> fn);
// Counts the changes: a holder of something derived from the tree knows when to rebuild it.
std::uint64_t displayGeneration();

// How assistive technology sees an object (engine/access/Accessibility reads it). Auto derives
// it: texts are static text, buttons and objects that answer taps are buttons. None says the
// object itself is no control (a backdrop, a scrolling surface); its children still count.
enum class AccessRole : std::uint8_t { Auto, None, Button, Switch };

// A node of the display tree. Objects are owned by their parent group (shared pointers), so a
// holder that keeps a reference can still ask whether the object has been removed.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    enum class Kind {
        Group,
        Container,
        Rect,
        RoundedRect,
        Circle,
        Polygon,
        Line,
        Image,
        Text,
        Native
    };

    explicit DisplayObject(Kind kind) : kind_(kind) {}
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }
    bool isGroup() const { return kind_ == Kind::Group || kind_ == Kind::Container; }
    bool isShape() const {
        return kind_ == Kind::Rect || kind_ == Kind::RoundedRect || kind_ == Kind::Circle ||
               kind_ == Kind::Polygon || kind_ == Kind::Line;
    }

    // Placement. x, y place the anchor point in the parent's coordinates.
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    double anchorX() const { return anchorX_; }
    double anchorY() const { return anchorY_; }
    void setAnchor(double ax, double ay);
    double xScale() const { return xScale_; }
    double yScale() const { return yScale_; }
    void setXScale(double v);
    void setYScale(double v);
    void setScale(double v) { setScale(v, v); }
    void setScale(double sx, double sy);
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    double alpha() const { return alpha_; }
    void setAlpha(double v);
    bool isVisible() const { return visible_; }
    void setVisible(bool v);
    // An object with alpha 0 is hit only when this is set.
    bool isHitTestable() const { return hitTestable_; }
    void setHitTestable(bool v) { hitTestable_ = v; }

    // Size of the object's own geometry, before scaling.
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    virtual void setSize(double w, double h);
    // On-screen size: the size with the object's own scale.
    double contentWidth() const;
    double contentHeight() const;
    // Local bounds of what the object draws, in its own coordinates.
    virtual Rect localBounds() const;

    // Tree.
    Group* parent() const { return parent_; }
    // Removes the object (and its subtree) from the tree. It says so afterwards.
    void removeSelf();
    bool isRemoved() const { return removed_; }
    // Visible to the user: not removed, in the tree the runtime draws (under the root named
    // "stage"), it and every parent visible and not fully transparent.
    bool isShownOnStage() const;
    ObjectRef ref() { return shared_from_this(); }
    void toFront();
    void toBack();

    // Coordinates.
    Transform localTransform() const;    // own coordinates -> parent coordinates
    Transform contentTransform() const;  // own coordinates -> content coordinates
    Point localToContent(Point p) const;
    Point contentToLocal(Point p) const;
    // Whether the point (in own coordinates) lies on the object.
    virtual bool hitTestLocal(Point p) const;
    // A touch target larger than what the object draws: touches within a box at least this
    // many content units square, centred on its drawing, are its own (a small icon keeps a
    // finger-sized target). 0, the default: only what it draws. Where targets of objects side
    // by side overlap, the one drawn on top takes the touch.
    double minTouchSize() const { return minTouchSize_; }
    void setMinTouchSize(double contentUnits) { minTouchSize_ = contentUnits; }
    // Whether the point (in own coordinates) lies in that box.
    bool inTouchTarget(Point p) const;

    // Events.
    std::uint64_t addTouchListener(TouchListener fn);
    std::uint64_t addTapListener(TapListener fn);
    void removeListener(std::uint64_t id);
    bool hasTouchListeners() const { return !touchListeners_.empty(); }
    bool hasTapListeners() const { return !tapListeners_.empty(); }
    bool dispatchTouch(TouchEvent e);
    bool dispatchTap(TapEvent e);

    // A name for dumps and the driver; and free slots for the app (options, links, models).
    std::string name;
    std::map<std::string, std::any> userData;
    // What a screen reader says and does with the object; an empty name is derived.
    AccessRole accessRole = AccessRole::Auto;
    bool accessChecked = false;  // a Switch that is on (OnOffSwitch says its own)
    std::string accessName;
    // A screen reader is told at once when it comes into view or its text changes (an error,
    // a status): it is read out without the user going to it.
    bool accessLive = false;

    // Called when the object is removed (widgets release native resources here).
    std::function<void()> onRemoved;

    // The renderer keeps a drawn copy of texts and curved shapes here; any change to how the
    // object looks drops it.
    std::shared_ptr<void>& renderCache() const { return renderCache_; }
    void invalidateRenderCache() {
        renderCache_.reset();
        changed();
    }

    // Engine-private: where the object was last drawn, in the pixels of a drawing that keeps
    // it (the window's), and whether the damage record holds the object.
    struct DrawState {
        Rect area;
        bool queued = false;
    };
    DrawState& drawState() const { return drawState_; }

  protected:
    friend class Group;
    virtual void didRemove();
    // Records a change of how or where the object is drawn.
    void changed();
    double width_ = 0, height_ = 0;

  private:
    Kind kind_;
    double x_ = 0, y_ = 0, anchorX_ = 0.5, anchorY_ = 0.5;
    double xScale_ = 1, yScale_ = 1, rotation_ = 0, alpha_ = 1, minTouchSize_ = 0;
    bool visible_ = true, hitTestable_ = false, removed_ = false;
    Group* parent_ = nullptr;
    mutable std::shared_ptr<void> renderCache_;
    mutable DrawState drawState_;
    std::uint64_t nextListener_ = 1;
    std::vector<std::pair<std::uint64_t, TouchListener>> touchListeners_;
    std::vector<std::pair<std::uint64_t, TapListener>> tapListeners_;
};

// A group holds children drawn in order (last on top). Its origin is its (x, y); groups have no
// anchor of their own.
class Group : public DisplayObject {
  public:
    Group() : DisplayObject(Kind::Group) {}
    static GroupRef create() { return std::make_shared<Group>(); }

    void insert(const ObjectRef& child);                             // appended as last child
    virtual void insert(std::size_t index, const ObjectRef& child);  // widgets redirect it
    std::size_t numChildren() const { return children_.size(); }
    ObjectRef child(std::size_t index) const;
    const std::vector<ObjectRef>& children() const { return children_; }
    void removeChildren();

    double width() const override;
    double height() const override;
    Rect localBounds() const override;
    bool hitTestLocal(Point p) const override;

    void moveChild(DisplayObject* child, bool toFront);
    void detach(DisplayObject* child);

  protected:
    explicit Group(Kind kind) : DisplayObject(kind) {}
    void didRemove() override;
    std::vector<ObjectRef> children_;
};

// A group that clips its children (drawing and hits) to its width x height box, which is placed
// by its anchor around the origin.
class Container : public Group {
  public:
    Container(double w, double h) : Group(Kind::Container) {
        width_ = w;
        height_ = h;
    }
    static std::shared_ptr<Container> create(double w, double h) {
        return std::make_shared<Container>(w, h);
    }
    double width() const override { return width_; }
    double height() const override { return height_; }
    Rect clipRect() const;
    Rect localBounds() const override { return clipRect(); }
    bool hitTestLocal(Point p) const override;
};

}  // namespace engine
