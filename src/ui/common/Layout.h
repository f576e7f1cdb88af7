#pragma once

// Groups that declare their size and stack vertically. A child of a LinearLayout offers its
// height (Measured); a group that lays out its children again when one of them changes size
// offers update (Updatable).

#include <functional>
#include <memory>

#include "engine/display/DisplayObject.h"

namespace ui {

struct Measured {
    virtual ~Measured() = default;
    virtual double getHeight() const = 0;
};

struct Updatable {
    virtual ~Updatable() = default;
    virtual void update() = 0;
};

// A group with a declared width and height (0 at first). Changing either tells the parent.
// Options "width" and "height".
class LayoutGroup : public engine::Group, public Measured {
  public:
    static std::shared_ptr<LayoutGroup> create();
    double getWidth() const { return declaredWidth_; }
    double getHeight() const override { return declaredHeight_; }
    void setWidth(double w);
    void setHeight(double h);

  private:
    void notifyParent();
    double declaredWidth_ = 0, declaredHeight_ = 0;
};

// Stacks its children: each child's y is the previous child's y plus its height. Children must
// be Measured. Option "onUpdate" (a function, see setOnUpdate).
class LinearLayout : public engine::Group, public Measured, public Updatable {
  public:
    using UpdateAction = std::function<void(LinearLayout&)>;
    static std::shared_ptr<LinearLayout> create();
    // Places the child below the last one and inserts it; throws "Invalid object" for a child
    // that does not offer its height.
    void insertChild(const engine::ObjectRef& child);
    // y of the last child plus its height; 0 when empty.
    double getHeight() const override;
    void update() override;
    void setOnUpdate(UpdateAction action) { onUpdate_ = std::move(action); }

  private:
    UpdateAction onUpdate_;
};

// The height a child offers (0 for one that offers none).
double heightOf(const engine::DisplayObject& obj);

}  // namespace ui
