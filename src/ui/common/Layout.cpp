/*
 * Stacks groups vertically and keeps the stack closed when a member changes size. A LayoutGroup
 * that gets a new width or height calls update on its parent, and a LinearLayout there places its
 * children again and then runs its onUpdate action.
 */
#include "ui/common/Layout.h"

#include "engine/core/UsageError.h"
#include "ui/common/Options.h"

namespace ui {

double heightOf(const engine::DisplayObject& obj) {
    auto* m = dynamic_cast<const Measured*>(&obj);
    return m ? m->getHeight() : 0;
}

std::shared_ptr<LayoutGroup> LayoutGroup::create() {
    auto g = std::make_shared<LayoutGroup>();
    // A raw pointer, because a shared_ptr captured in the group's own option would keep the group
    // alive for good.
    LayoutGroup* self = g.get();
    setOption(*g, "width", [self](const OptionArgs& a) {
        if (auto v = numberArg(a, 0)) self->setWidth(*v);
    });
    setOption(*g, "height", [self](const OptionArgs& a) {
        if (auto v = numberArg(a, 0)) self->setHeight(*v);
    });
    return g;
}

void LayoutGroup::setWidth(double w) {
    declaredWidth_ = w;
    notifyParent();
}

void LayoutGroup::setHeight(double h) {
    declaredHeight_ = h;
    notifyParent();
}

void LayoutGroup::notifyParent() {
    // Without a parent, or with one that is not Updatable, the cast gives null and only the stored
    // size changes.
    if (auto* u = dynamic_cast<Updatable*>(parent())) u->update();
}

std::shared_ptr<LinearLayout> LinearLayout::create() {
    auto l = std::make_shared<LinearLayout>();
    LinearLayout* self = l.get();
    setOption(*l, "onUpdate", [self](const OptionArgs& a) {
        if (auto* fn = argAs<UpdateAction>(a, 0)) self->setOnUpdate(*fn);
    });
    return l;
}

void LinearLayout::insertChild(const engine::ObjectRef& child) {
    if (!child || !dynamic_cast<Measured*>(child.get())) throw engine::UsageError("Invalid object");
    if (numChildren() > 0) {
        // The first child keeps its own y. After a last child at y 10 with height 50, the new one
        // goes to 60.
        const auto& last = children().back();
        child->setY(last->y() + heightOf(*last));
    }
    insert(child);
}

double LinearLayout::getHeight() const {
    if (children().empty()) return 0;
    const auto& last = children().back();
    return last->y() + heightOf(*last);
}

void LinearLayout::update() {
    // Starts at 1, as the first child is the fixed point of the stack. Going in order matters:
    // each y builds on the one just set.
    const auto& kids = children();
    for (std::size_t i = 1; i < kids.size(); ++i)
        kids[i]->setY(kids[i - 1]->y() + heightOf(*kids[i - 1]));
    if (onUpdate_) onUpdate_(*this);
}

}  // namespace ui
