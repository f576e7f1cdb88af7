/*
 * Turns the display objects on screen into a list of named nodes that can be read aloud or
 * operated, and carries out presses and scrolls on those nodes. Building walks the overlay and the
 * stage separately, passing opacity and clip down the tree, sorts each part into reading order and
 * puts the top alert last, where the listing of controls looks for it. Nodes hold weak references,
 * so acting on one first checks that its object still exists. The picture names and the cached
 * tree are shared static state, and pointers into the cached tree hold only until a later call
 * rebuilds it.
 */
#include "engine/access/Accessibility.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/native/NativePainter.h"
#include "engine/runtime/Runtime.h"
#include "engine/widget/Button.h"
#include "engine/widget/ScrollView.h"
#include "engine/widget/Switch.h"

namespace engine::access {

namespace {

// Built on first use and returned by reference, so setPictureNames and pictureName work on the
// same map.
std::map<std::string, std::string>& pictureTable() {
    static std::map<std::string, std::string> t;
    return t;
}

// Boxes that only touch have no overlap: spans 0..10 and 10..20 give l = r = 10 and so an empty
// Rect, which callers take as "not visible".
Rect intersection(const Rect& a, const Rect& b) {
    const double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    if (r <= l || btm <= t) return {};
    return {l, t, r - l, btm - t};
}

// Gives the object's box in content coordinates, the space that clips, node bounds and touch
// points share. It is not clipped yet; callers intersect it with their clip.
Rect onScreen(const DisplayObject& o) {
    return o.contentTransform().mapRect(o.localBounds());
}

// Line breaks and runs of spaces read as one space.
std::string spoken(const std::string& s) {
    // A blank is only remembered here and written when another character follows, so trailing
    // blanks vanish; testing `out` for emptiness drops leading ones. " Log\n  in " becomes "Log
    // in".
    std::string out;
    bool space = false;
    for (char c : s) {
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// An explicit accessRole wins over the object's class. Read `isControl` before the returned role:
// a plain object without listeners returns Role::Button with `isControl` false.
Role roleOf(const DisplayObject& o, bool& isControl) {
    isControl = true;
    switch (o.accessRole) {
        case AccessRole::None:
            isControl = false;
            return Role::Text;
        case AccessRole::Button:
            return Role::Button;
        case AccessRole::Switch:
            return Role::Switch;
        case AccessRole::Auto:
            break;
    }
    // These widgets count as controls even with no listeners of their own; other objects must
    // listen for taps or touches.
    if (dynamic_cast<const widget::OnOffSwitch*>(&o)) return Role::Switch;
    if (dynamic_cast<const widget::Button*>(&o)) return Role::Button;
    isControl = o.hasTapListeners() || o.hasTouchListeners();
    return Role::Button;
}

bool isControlObject(const DisplayObject& o) {
    bool control = false;
    roleOf(o, control);
    return control;
}

// The texts under a control (not those of controls inside it), then its pictures' names.
void collectName(const DisplayObject& o, bool top, std::vector<std::string>& texts,
                 std::string& picture) {
    // `top` lets the control being named past its own test. Without it the walk would stop at
    // once, since that object is itself a control.
    if (!o.isVisible() || (!top && isControlObject(o))) return;
    if (o.kind() == DisplayObject::Kind::Text) {
        const std::string t = spoken(static_cast<const Text&>(o).text());
        if (!t.empty() && o.alpha() > 0.001) texts.push_back(t);
    } else if (o.kind() == DisplayObject::Kind::Image && picture.empty()) {
        // A picture missing from the table yields "", so the search goes on until one with a name
        // is found.
        picture = pictureName(static_cast<const Image&>(o).path());
    } else if (o.isGroup()) {
        for (const auto& c : static_cast<const Group&>(o).children())
            collectName(*c, false, texts, picture);
    }
}

// A button says its label or, drawn as a picture, the picture's name, then any other text it
// holds (a count); anything else that answers taps says its texts, or else its picture's name.
// A shape says the texts of the group it is in.
std::string controlName(const DisplayObject& o) {
    // A name set on the object is used as it stands, with no blanks folded and nothing below it
    // added.
    if (!o.accessName.empty()) return o.accessName;
    std::vector<std::string> texts;
    std::string picture;
    collectName(o, true, texts, picture);
    std::string name;
    if (const auto* b = dynamic_cast<const widget::Button*>(&o)) {
        name = spoken(b->getLabel());
        if (name.empty()) name = picture;
        // The label may also be found as a text inside the button, so it is removed to avoid
        // saying it twice: label "Inbox" with texts "Inbox" and "3" gives "Inbox, 3".
        std::erase(texts, name);
    } else if (texts.empty()) {
        name = picture;
    }
    // A bare shape that answers taps beside a row's texts is the row's touch area: they name it.
    if (name.empty() && texts.empty() && o.isShape() && o.parent()) {
        // Pictures beside the shape don't name it, so what is found here is thrown away. Sibling
        // controls are left out too, as `top` is false for them.
        std::string ignored;
        for (const auto& c : o.parent()->children())
            if (c.get() != &o) collectName(*c, false, texts, ignored);
    }
    for (const auto& t : texts) name += (name.empty() ? "" : ", ") + t;
    return name;
}

// Walks depth first and appends nodes in tree order. Opacity, clip and the in-control flag are
// passed by value, so what one branch narrows doesn't affect its siblings.
class Walker {
  public:
    Walker(std::vector<Node>& out, Rect screen, const DisplayObject* skip)
        : out_(out), screen_(screen), skip_(skip) {}

    void walk(const DisplayObject& o, double alpha, Rect clip, bool inControl) {
        // Leaves out a branch that is read elsewhere: accessibleTree passes the overlay here so
        // that its nodes don't appear twice.
        if (&o == skip_ || !o.isVisible()) return;
        const double a = alpha * o.alpha();
        // A fully transparent object that can still be hit is kept, since it may be a touch area.
        // Transparent texts are dropped further down.
        if (a <= 0.001 && !o.isHitTestable()) return;
        if (o.kind() == DisplayObject::Kind::Native) return field(o, clip);
        // The walk goes on after this, so a scroll view adds its own node and its contents are
        // still visited.
        if (const auto* view = dynamic_cast<const widget::ScrollView*>(&o)) scrollNode(*view, clip);
        bool control = false;
        const Role role = roleOf(o, control);
        // addControl visits the children itself, with texts suppressed, so the walk must not go on
        // to them here.
        if (control) return addControl(o, role, a, clip);
        if (o.kind() == DisplayObject::Kind::Text) {
            // A text inside a control is already part of that control's name; a node of its own
            // would have it read twice.
            if (inControl || a <= 0.001) return;
            const std::string t = spoken(static_cast<const Text&>(o).text());
            const Rect b = intersection(onScreen(o), clip);
            if (t.empty() || b.empty()) return;
            Node n;
            n.role = Role::Text;
            n.name = t;
            n.bounds = b;
            n.live = o.accessLive;
            // The cast is needed because the walk is const while Node holds a mutable object for
            // pressing later. The reference is weak, so a kept node doesn't keep its object alive.
            n.object = const_cast<DisplayObject&>(o).weak_from_this();
            out_.push_back(std::move(n));
            return;
        }
        if (!o.isGroup()) return;
        if (o.kind() == DisplayObject::Kind::Container) {
            // Only containers cut what they hold; an ordinary group passes its parent's clip on
            // unchanged, even where children reach beyond it.
            clip = intersection(clip, onScreen(o));
            if (clip.empty()) return;
        }
        for (const auto& c : static_cast<const Group&>(o).children()) walk(*c, a, clip, inControl);
    }

  private:
    // A scroll view that can scroll: a node before what it shows, with the ways it can go.
    void scrollNode(const widget::ScrollView& view, const Rect& clip) {
        if (view.isLocked()) return;
        const Rect b = intersection(onScreen(view), clip);
        if (b.empty()) return;
        const Point at = view.getContentPosition();
        // Content sits at 0 when scrolled to the start and goes negative down to the minimum. With
        // a minimum of -600 and a position of -200, both up (-200 < -0.5) and down (-200 > -599.5)
        // are possible. The half unit stops a rounding remainder from counting as more content.
        constexpr double kEdge = 0.5;
        Node n;
        n.role = Role::Scroll;
        n.name = spoken(view.accessName);
        n.bounds = b;
        n.canScrollUp = at.y < -kEdge;
        n.canScrollDown = at.y > view.minContentY() + kEdge;
        n.canScrollLeft = at.x < -kEdge;
        n.canScrollRight = at.x > view.minContentX() + kEdge;
        if (!n.canScrollUp && !n.canScrollDown && !n.canScrollLeft && !n.canScrollRight) return;
        n.object = const_cast<widget::ScrollView&>(view).weak_from_this();
        out_.push_back(std::move(n));
    }

    void field(const DisplayObject& o, const Rect& clip) {
        const auto* f = dynamic_cast<const NativeField*>(&o);
        // A native object that isn't a field, or a field not being shown, gives no node.
        if (!f || !f->isShown()) return;
        const Rect b = intersection(onScreen(o), clip);
        if (b.empty()) return;
        Node n;
        n.role = Role::Field;
        n.name = spoken(f->accessName.empty() ? f->placeholder : f->accessName);
        n.secure = f->isSecure;
        n.multiline = f->isMultiline();
        n.enabled = f->isEditable;
        // A secure field's own text stays out of the node: "abcd" is given as "****".
        n.value = f->isSecure ? std::string(f->text().size(), '*') : f->text();
        n.bounds = b;
        n.object = const_cast<DisplayObject&>(o).weak_from_this();
        out_.push_back(std::move(n));
    }

    void addControl(const DisplayObject& o, Role role, double alpha, Rect clip) {
        if (o.kind() == DisplayObject::Kind::Container) clip = intersection(clip, onScreen(o));
        const Rect b = intersection(onScreen(o), clip);
        // Returning here also drops the controls nested inside, as their walk starts only below.
        if (b.empty() || !b.intersects(screen_)) return;
        Node n;
        n.role = role;
        n.name = controlName(o);
        n.bounds = b;
        n.live = o.accessLive;
        n.object = const_cast<DisplayObject&>(o).weak_from_this();
        // A switch widget reports its own state. Any other object given the switch role is
        // described by its accessChecked flag and stays enabled.
        if (const auto* s = dynamic_cast<const widget::OnOffSwitch*>(&o)) {
            n.checked = s->isOn();
            n.value = s->isOn() ? "on" : "off";
            n.enabled = s->isEnabled();
        } else if (role == Role::Switch) {
            n.checked = o.accessChecked;
            n.value = o.accessChecked ? "on" : "off";
        } else if (const auto* btn = dynamic_cast<const widget::Button*>(&o)) {
            n.enabled = btn->isEnabled();
        }
        out_.push_back(std::move(n));
        // Controls inside it (a row's own buttons) are nodes of their own.
        if (o.isGroup())
            for (const auto& c : static_cast<const Group&>(o).children())
                walk(*c, alpha, clip, true);
    }

    std::vector<Node>& out_;
    Rect screen_;
    const DisplayObject* skip_;
};

// Alerts have no display object, so bounds come from the computed layout and the nodes' `object`
// stays empty. `layout.buttons` is read by the same index as the alert's buttons and must hold an
// entry for each.
Node alertNode(const native::Alert& a, const Device& d) {
    const native::AlertLayout layout = native::layoutAlert(a, d);
    Node n;
    n.role = Role::Dialog;
    n.name = spoken(a.title);
    n.value = a.message;
    n.bounds = layout.card;
    for (std::size_t i = 0; i < a.buttons.size(); ++i) {
        Node b;
        b.role = Role::Button;
        b.name = spoken(a.buttons[i]);
        // Counted from 1 because 0 marks a node that isn't an alert button; press tests for that.
        b.alertButton = static_cast<int>(i) + 1;
        b.bounds = layout.buttons[i];
        n.children.push_back(std::move(b));
    }
    return n;
}

// An object counts as inside itself, and a null object is inside nothing.
bool isInside(const DisplayObject* o, const DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

const char* roleName(Role role) {
    switch (role) {
        case Role::Text:
            return "text";
        case Role::Button:
            return "button";
        case Role::Switch:
            return "switch";
        case Role::Field:
            return "field";
        case Role::Dialog:
            return "dialog";
        case Role::Scroll:
            return "scroll";
    }
    return "text";
}

void sortInReadingOrder(std::vector<Node>& nodes) {
    // Scroll views are set aside first: their tall boxes would otherwise head a line and draw
    // unrelated nodes into it.
    std::vector<Node> views, rest;
    for (Node& n : nodes) (n.role == Role::Scroll ? views : rest).push_back(std::move(n));
    std::stable_sort(rest.begin(), rest.end(),
                     [](const Node& a, const Node& b) { return a.bounds.y < b.bounds.y; });
    std::vector<Node> out;
    out.reserve(nodes.size());
    for (std::size_t first = 0; first < rest.size();) {
        // A line: what starts above the middle of its first node and ends its own middle
        // within it (the title beside a back button, the buttons of a row).
        const Rect& head = rest[first].bounds;
        // Each candidate is compared with the line's first node, not its neighbour, so a line
        // can't creep downwards. With a head at y 20, height 40, a title at y 25, height 30 joins
        // (25 < 40, middle 40 <= 60), while a text at y 45 starts the next line.
        std::size_t end = first + 1;
        while (end < rest.size() && rest[end].bounds.y < head.y + head.h / 2 &&
               rest[end].bounds.y + rest[end].bounds.h / 2 <= head.bottom())
            ++end;
        std::stable_sort(rest.begin() + first, rest.begin() + end,
                         [](const Node& a, const Node& b) { return a.bounds.x < b.bounds.x; });
        for (std::size_t i = first; i < end; ++i) out.push_back(std::move(rest[i]));
        first = end;
    }
    // A scroll view comes just before the first of what it shows (where its top is when it
    // shows nothing that is read).
    for (Node& view : views) {
        // Views are handled in walk order, outer before inner. Each goes directly before its first
        // content, so an inner view lands after the outer one around it.
        const DisplayObject* v = view.get();
        auto at = std::find_if(out.begin(), out.end(), [&](const Node& n) {
            return n.role != Role::Scroll && isInside(n.get(), v);
        });
        if (at == out.end())
            at = std::find_if(out.begin(), out.end(),
                              [&](const Node& n) { return n.bounds.y >= view.bounds.y; });
        out.insert(at, std::move(view));
    }
    nodes = std::move(out);
}

// An overlay without a title doesn't fall back to the current scene's title; the first text in the
// tree is used, and overlay nodes lead that tree.
std::string screenTitle(Runtime& rt, const std::vector<Node>& tree) {
    const Scene* top = rt.composer().overlayScene();
    if (!top) top = rt.composer().currentScene();
    if (top && !top->accessTitle.empty()) return top->accessTitle;
    for (const Node& n : tree)
        if (n.role == Role::Text) return n.name;
    return "";
}

// Replaces the whole table; names from an earlier call are not merged in.
void setPictureNames(std::map<std::string, std::string> names) {
    pictureTable() = std::move(names);
}

std::string pictureKey(const std::string& path) {
    // With no slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole path is kept.
    std::string key = path.substr(path.find_last_of('/') + 1);
    if (const auto dot = key.rfind('.'); dot != std::string::npos) key.erase(dot);
    for (const char* density : {"@2x", "@3x"})
        if (key.ends_with(density)) key.erase(key.size() - 3);
    return key;
}

std::string pictureName(const std::string& path) {
    const auto& t = pictureTable();
    const auto it = t.find(pictureKey(path));
    return it == t.end() ? "" : it->second;
}

std::vector<Node> accessibleTree(Runtime& rt) {
    std::vector<Node> out;
    const Device& d = rt.device();
    const Rect screen{d.originX, d.originY, d.actualWidth, d.actualHeight};
    const Scene* overlay = rt.composer().overlayScene();
    const DisplayObject* overlayView = overlay ? overlay->view().get() : nullptr;
    if (overlayView && overlayView->isShownOnStage()) {
        Walker(out, screen, nullptr).walk(*overlayView, 1, screen, false);
        // Sorted apart from what lies below; one sort over both would mix overlay and covered
        // nodes by height on screen.
        sortInReadingOrder(out);
    }
    std::vector<Node> below;
    Walker(below, screen, overlayView).walk(*rt.stage(), 1, screen, false);
    sortInReadingOrder(below);
    for (Node& n : below) out.push_back(std::move(n));
    if (const native::Alert* a = native::topAlert()) out.push_back(alertNode(*a, d));
    return out;
}

// Returns a reference to static storage. A later call may refill it, so copy a node before doing
// anything that could lead to a rebuild.
const std::vector<Node>& cachedTree(Runtime& rt) {
    static const Runtime* owner = nullptr;
    static std::uint64_t generation = 0;
    static std::size_t alertCount = 0;
    static std::vector<Node> tree;
    const std::size_t alerts = native::alertCount();
    if (owner != &rt || generation != displayGeneration() || alertCount != alerts) {
        tree = accessibleTree(rt);
        owner = &rt;
        // Read again after building, so a generation raised during the build doesn't by itself
        // cause another one.
        generation = displayGeneration();
        alertCount = alerts;
    }
    return tree;
}

// The pointers lead into `tree`, which must outlive them unchanged. Disabled controls are
// included; callers that want only usable ones filter them.
std::vector<const Node*> controls(const std::vector<Node>& tree) {
    std::vector<const Node*> out;
    // An alert is modal: only its buttons can be used.
    if (!tree.empty() && tree.back().role == Role::Dialog) {
        for (const Node& b : tree.back().children) out.push_back(&b);
        return out;
    }
    for (const Node& n : tree)
        if (n.isControl()) out.push_back(&n);
    return out;
}

// A partial match is only remembered while the search goes on, so "Log in" finds a later "Log in"
// ahead of an earlier "Log in again". An empty `name` is contained in any name, so it falls back
// to the first control when none is unnamed.
const Node* findControl(const std::vector<Node>& tree, const std::string& name) {
    const Node* partial = nullptr;
    for (const Node& n : tree) {
        const std::vector<Node>* group = n.role == Role::Dialog ? &n.children : nullptr;
        if (!group && !n.isControl()) continue;
        if (!group) {
            if (n.name == name) return &n;
            if (!partial && n.name.find(name) != std::string::npos) partial = &n;
            continue;
        }
        for (const Node& b : *group) {
            if (b.name == name) return &b;
            if (!partial && b.name.find(name) != std::string::npos) partial = &b;
        }
    }
    return partial;
}

Point pressPoint(const Node& node) {
    const Rect& b = node.bounds;
    const Point centre{b.x + b.w / 2, b.y + b.h / 2};
    const DisplayObject* target = node.get();
    if (!target || !Runtime::exists()) return centre;
    // A row's centre may hold a button of its own: tap where the row itself takes the touch (or,
    // for a row its table answers for, where the table does).
    const auto& touches = Runtime::current().touches();
    const bool answersItself = target->hasTouchListeners() || target->hasTapListeners();
    // Tries up to 15 points, centre first, then others across the middle, upper and lower rows.
    // For a box at 0,100 of 300x60 that is 150,130, then 75,130, then 225,130.
    for (const double fy : {0.5, 0.25, 0.75})
        for (const double fx : {0.5, 0.25, 0.75, 0.1, 0.9}) {
            const Point p{b.x + b.w * fx, b.y + b.h * fy};
            for (DisplayObject* hit : touches.hitTest(p.x, p.y)) {
                // Objects that don't listen are passed over; the first one that does decides
                // whether this point will do.
                if (!hit->hasTouchListeners() && !hit->hasTapListeners()) continue;
                // A point fits if the touch reaches the target, a listening part of it that isn't
                // a control itself, or, when the target has no listeners, an object around it.
                if (hit == target || (isInside(hit, target) && !isControlObject(*hit)) ||
                    (!answersItself && isInside(target, hit)))
                    return p;
                break;
            }
        }
    return centre;
}

bool press(Runtime& rt, const Node& node) {
    // Must come before the object check, since alert buttons have no object and would be taken for
    // gone.
    if (node.alertButton > 0) return native::pressAlertButton(node.alertButton);
    DisplayObject* o = node.get();
    if (!o) return false;
    if (node.role == Role::Field) {
        // The cast relies on Field nodes being made only from a NativeField, as Walker::field
        // does.
        static_cast<NativeField*>(o)->userFocus();
        markDisplayDirty();
        return true;
    }
    static int touchId = 9000;
    // The start and end of a tap share one id, and each press takes a new one so that two presses
    // are not confused.
    const int id = ++touchId;
    const Point p = pressPoint(node);
    // The point is worked out beforehand because touch handlers may change the screen. `node`
    // isn't read from here on, as a rebuild could have replaced it.
    rt.touch(TouchPhase::Began, p.x, p.y, id);
    rt.touch(TouchPhase::Ended, p.x, p.y, id);
    return true;
}

bool scroll(const Node& node, ScrollWay way) {
    // A removed object and a node that isn't a scroll view both give null here, and so false.
    auto* view = dynamic_cast<widget::ScrollView*>(node.get());
    if (!view) return false;
    const Point at = view->getContentPosition();
    // Moves nine tenths of the view, keeping some old content in sight. With height 500 and a
    // minimum of -600, Down goes from 0 to -450, then stops at -600, and a third call returns
    // false.
    const double pageY = view->height() * 0.9, pageX = view->width() * 0.9;
    double x = at.x, y = at.y;
    switch (way) {
        case ScrollWay::Up:
            y = std::min(0.0, y + pageY);
            break;
        case ScrollWay::Down:
            y = std::max(view->minContentY(), y - pageY);
            break;
        case ScrollWay::Left:
            x = std::min(0.0, x + pageX);
            break;
        case ScrollWay::Right:
            x = std::max(view->minContentX(), x - pageX);
            break;
    }
    if (std::abs(x - at.x) < 0.5 && std::abs(y - at.y) < 0.5) return false;
    // Running motion is stopped before the position is set, so it can't carry the content away
    // from the new place.
    view->stopMotion();
    view->setContentPosition(x, y);
    markDisplayDirty();
    return true;
}

std::string describe(const Node& n) {
    std::ostringstream s;
    s << roleName(n.role) << " \"" << n.name << "\"";
    // Only these roles print a value, even when it is empty: switch "Sound" value "on" at 10,20
    // size 50x30. Bounds are rounded to whole units.
    if (n.role == Role::Field || n.role == Role::Switch || n.role == Role::Dialog)
        s << " value \"" << n.value << "\"";
    if (n.role == Role::Scroll) {
        s << " can scroll";
        if (n.canScrollUp) s << " up";
        if (n.canScrollDown) s << " down";
        if (n.canScrollLeft) s << " left";
        if (n.canScrollRight) s << " right";
    }
    if (!n.enabled) s << " disabled";
    s << " at " << std::lround(n.bounds.x) << "," << std::lround(n.bounds.y) << " size "
      << std::lround(n.bounds.w) << "x" << std::lround(n.bounds.h);
    for (const Node& c : n.children) s << " [" << c.name << "]";
    return s.str();
}

}  // namespace engine::access
