/*
 * Presents the drawn phone screen to Qt's accessibility: the window is the canvas, and the nodes
 * of the cached tree hang below it. A node interface keeps a key instead of a node pointer and
 * looks the node up when asked, so it survives rebuilds of the tree and turns invalid once its
 * object is gone. The canvas makes these interfaces on demand and reuses them by key. The
 * announcer compares the tree with its copy from the last run and sends events for the
 * differences. Install the factory before the window's interface is first asked for, because Qt
 * keeps the one it made.
 */
#include "engine/qt/QtAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <map>

#include "engine/access/KeyboardFocus.h"
#include "engine/native/Alerts.h"
#include "engine/qt/PhoneWindow.h"

namespace engine {

namespace {

// A node is known by its display object, or for the alert by -1 and for its buttons by their
// index: the same key finds the node again in a rebuilt tree.
struct Key {
    const void* object = nullptr;
    int alert = 0;
    // Gives the ordering std::map needs and the equality findNode uses.
    auto operator<=>(const Key&) const = default;
};

// The dialog is tested first, so it gets -1. Alert buttons count from 1, which leaves 0 for
// display objects: the second button becomes {nullptr, 2}.
Key keyOf(const access::Node& n) {
    if (n.role == access::Role::Dialog) return {nullptr, -1};
    if (n.alertButton > 0) return {nullptr, n.alertButton};
    return {n.get(), 0};
}

// Searches the top nodes and their direct children, no deeper. The result points into the cached
// tree, so use it before anything can rebuild that tree.
const access::Node* findNode(PhoneWindow& w, const Key& key) {
    for (const access::Node& n : access::cachedTree(w.rt())) {
        if (keyOf(n) == key) return &n;
        for (const access::Node& c : n.children)
            if (keyOf(c) == key) return &c;
    }
    return nullptr;
}

QAccessible::Role qtRole(const access::Node& n) {
    switch (n.role) {
        case access::Role::Text:
            return QAccessible::StaticText;
        case access::Role::Button:
            return QAccessible::PushButton;
        case access::Role::Switch:
            return QAccessible::CheckBox;
        case access::Role::Field:
            return QAccessible::EditableText;
        case access::Role::Dialog:
            return QAccessible::Dialog;
    }
    return QAccessible::StaticText;
}

// Rounds outwards so the box covers the whole node: edges at 10.4 and 20.2 give a rectangle from
// 10 to 21, 11 pixels wide.
QRect windowRect(const PhoneWindow& w, const Rect& b) {
    const QPointF tl = w.contentToWindow({b.x, b.y});
    const QPointF br = w.contentToWindow({b.right(), b.bottom()});
    return QRectF(tl, br).toAlignedRect();
}

class CanvasAccessible;
CanvasAccessible* canvasOf(PhoneWindow& w);

// One node of the canvas. It holds only its key, so it answers for what shows now.
class NodeAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    NodeAccessible(PhoneWindow* w, Key key) : window_(w), key_(key) {}

    // Looked up afresh at each call. Null means the window is destroyed or the node no longer
    // shows, and the methods below answer that with empty values.
    const access::Node* node() const { return window_ ? findNode(*window_, key_) : nullptr; }
    bool isValid() const override { return node() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override {
        const access::Node* n = node();
        return n ? static_cast<int>(n->children.size()) : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        const access::Node* n = node();
        if (!n) return {};
        if (t == QAccessible::Name) return QString::fromStdString(n->name);
        if (t == QAccessible::Value) return QString::fromStdString(n->value);
        // A dialog's value is also offered as its description; other roles have none.
        if (t == QAccessible::Description && n->role == access::Role::Dialog)
            return QString::fromStdString(n->value);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const access::Node* n = node();
        if (!n || !window_) return {};
        const QRect r = windowRect(*window_, n->bounds);
        // Qt expects accessible rectangles in screen coordinates, so the window's position is
        // added here. The childAt methods rely on it, as their x and y are screen coordinates too.
        return QRect(window_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        const access::Node* n = node();
        return n ? qtRole(*n) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const access::Node* n = node();
        if (!n) {
            s.invalid = true;
            return s;
        }
        s.disabled = !n->enabled;
        s.focusable = n->isControl();
        s.checkable = n->role == access::Role::Switch;
        s.checked = n->checked;
        s.passwordEdit = n->secure;
        s.multiLine = n->multiline;
        s.readOnly = n->role == access::Role::Text;
        s.modal = n->role == access::Role::Dialog;
        if (window_ && n->isControl()) {
            // Compared by key, since the focused node and this one may be different copies of the
            // same object.
            const access::Node* f = window_->keyboard().focused();
            s.focused = f && keyOf(*f) == key_;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: with two base classes the action part lies at another address than the
        // object, and the void pointer returned here would lose that difference.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    // A disabled node offers no action, and neither does a text or a dialog. doAction checks
    // against this list, so whatever is left out here cannot be triggered.
    QStringList actionNames() const override {
        const access::Node* n = node();
        if (!n || !n->enabled) return {};
        if (n->role == access::Role::Field) return {setFocusAction()};
        if (n->role == access::Role::Button || n->role == access::Role::Switch)
            return {pressAction()};
        return {};
    }
    void doAction(const QString& action) override {
        const access::Node* n = node();
        if (!n || !window_ || !actionNames().contains(action)) return;
        // The press can change what shows and so rebuild the tree that n points into; the copy
        // stays valid throughout.
        const access::Node copy = *n;
        access::press(window_->rt(), copy);
        // Makes the next frame draw and sync again, so the effect of the press reaches the window
        // and the announcer.
        markDisplayDirty();
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        return action == pressAction() ? QStringList{"Space", "Return"} : QStringList{};
    }

  private:
    // Turns null when the window is destroyed, as Qt may still hold this interface then.
    QPointer<PhoneWindow> window_;
    Key key_;
};

// The canvas: the window itself, whose children are the nodes of what shows.
class CanvasAccessible : public QAccessibleWidget {
  public:
    explicit CanvasAccessible(PhoneWindow* w) : QAccessibleWidget(w, QAccessible::Client) {}
    ~CanvasAccessible() override {
        // The node interfaces are registered with Qt under an id, and deleting by id both
        // unregisters and destroys them.
        for (const auto& [key, id] : ids_) QAccessible::deleteAccessibleInterface(id);
    }

    PhoneWindow& phone() const { return *static_cast<PhoneWindow*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        // Named after the screen: its first text, as a title bar would say.
        for (const access::Node& n : access::cachedTree(phone().rt()))
            if (n.role == access::Role::Text) return "Quillora: " + QString::fromStdString(n.name);
        return "Quillora";
    }
    // Counts the top nodes only; an alert's buttons are children of its dialog.
    int childCount() const override {
        return static_cast<int>(access::cachedTree(phone().rt()).size());
    }
    QAccessibleInterface* child(int index) const override {
        const auto& tree = access::cachedTree(phone().rt());
        if (index < 0 || index >= static_cast<int>(tree.size())) return nullptr;
        return interfaceFor(tree[index]);
    }
    // Comparing pointers works because interfaceFor returns the same interface for the same key as
    // long as the node shows. An alert's button is not found here and gives -1, as its parent is
    // the dialog.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& tree = access::cachedTree(phone().rt());
        for (std::size_t i = 0; i < tree.size(); ++i)
            if (interfaceFor(tree[i]) == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Topmost first: later nodes are drawn above earlier ones, the overlay above all.
        const auto& tree = access::cachedTree(phone().rt());
        for (auto it = tree.rbegin(); it != tree.rend(); ++it)
            if (QAccessibleInterface* c = interfaceFor(*it); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // The focus ring is drawn rather than held by a widget, so Qt's own notion of focus is
        // only the fallback.
        if (const access::Node* f = phone().keyboard().focused()) return interfaceFor(*f);
        return QAccessibleWidget::focusChild();
    }

    // A real widget standing in for the node answers with its own interface and gets no entry in
    // ids_. Otherwise stale entries are purged first, then the key's interface is reused or made
    // and registered.
    QAccessibleInterface* interfaceFor(const access::Node& n) const {
        if (phone().nativeWidgetFor)
            if (QWidget* w = phone().nativeWidgetFor(n))
                return QAccessible::queryAccessibleInterface(w);
        purge();
        const Key key = keyOf(n);
        if (auto it = ids_.find(key); it != ids_.end())
            return QAccessible::accessibleInterface(it->second);
        auto* iface = new NodeAccessible(&phone(), key);
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(iface);
        ids_[key] = id;
        return iface;
    }

  private:
    // Interfaces of objects that no longer show are dropped once the tree has changed.
    void purge() const {
        // One sweep per display generation is enough, since this runs at each lookup and a sweep
        // searches the tree once for each entry.
        if (purgedAt_ == displayGeneration()) return;
        purgedAt_ = displayGeneration();
        for (auto it = ids_.begin(); it != ids_.end();) {
            if (findNode(phone(), it->first)) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->second);
            it = ids_.erase(it);
        }
    }
    // Mutable because Qt's const queries fill and purge this map. It holds ids rather than
    // pointers, as Qt owns the registered interfaces.
    mutable std::map<Key, QAccessible::Id> ids_;
    mutable std::uint64_t purgedAt_ = 0;
};

// Asking Qt creates the canvas through the factory the first time. Null when the factory was not
// installed and Qt gave a plain widget interface instead.
CanvasAccessible* canvasOf(PhoneWindow& w) {
    return dynamic_cast<CanvasAccessible*>(QAccessible::queryAccessibleInterface(&w));
}

QAccessibleInterface* NodeAccessible::parent() const {
    if (!window_) return nullptr;
    // Only alert buttons have a positive number, and their parent is the dialog. The dialog itself
    // (-1) and display objects (0) belong to the canvas.
    if (key_.alert > 0)
        if (const access::Node* dialog = findNode(*window_, {nullptr, -1}))
            return accessibleFor(*window_, *dialog);
    return QAccessible::queryAccessibleInterface(window_.data());
}

QAccessibleInterface* NodeAccessible::child(int index) const {
    const access::Node* n = node();
    if (!n || !window_ || index < 0 || index >= static_cast<int>(n->children.size()))
        return nullptr;
    // Goes through the canvas, so that a child has one interface whichever way it is reached.
    return accessibleFor(*window_, n->children[index]);
}

int NodeAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) == child) return i;
    return -1;
}

// Qt offers objects of other classes here as well; null leaves those to its other factories.
QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* w = dynamic_cast<PhoneWindow*>(object)) return new CanvasAccessible(w);
    return nullptr;
}

// One function shared by setListener, active and send. Empty means events go to the platform.
std::function<void(QAccessibleEvent*)>& listener() {
    static std::function<void(QAccessibleEvent*)> fn;
    return fn;
}

void send(QAccessibleEvent& e) {
    if (listener())
        listener()(&e);
    else
        QAccessible::updateAccessibility(&e);
}

}  // namespace

void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

// Only the node's key is used for the check, so a copy of a node works as well as one from the
// tree.
QAccessibleInterface* accessibleFor(PhoneWindow& window, const access::Node& node) {
    CanvasAccessible* canvas = canvasOf(window);
    if (!canvas || !findNode(window, keyOf(node))) return nullptr;
    return canvas->interfaceFor(node);
}

void AccessibleAnnouncer::setListener(std::function<void(QAccessibleEvent*)> fn) {
    listener() = std::move(fn);
}

bool AccessibleAnnouncer::active() {
    return listener() || QAccessible::isActive();
}

void AccessibleAnnouncer::update() {
    if (!active()) {
        // Forgetting both makes the first update after assistive technology starts count as a new
        // screen. The screen key below contains two bars, so it cannot equal the cleared string.
        seen_.clear();
        screen_.clear();
        return;
    }
    // Nothing was displayed anew since the last run. With no nodes remembered the comparison runs
    // regardless.
    if (generation_ == displayGeneration() && !seen_.empty()) return;
    generation_ = displayGeneration();
    Runtime& rt = window_.rt();
    const auto& tree = access::cachedTree(rt);
    const native::Alert* alert = native::topAlert();
    // Identifies what is on screen: scene "home", overlay "menu" and alert 3 give "home|menu|3". A
    // change in one part makes it a new screen.
    const std::string screen = rt.composer().getSceneName("current") + "|" +
                               rt.composer().getSceneName("overlay") + "|" +
                               (alert ? std::to_string(alert->id) : "");
    // Keys and names are copied because the tree itself is replaced when the display changes.
    std::vector<Seen> seen;
    seen.reserve(tree.size());
    for (const access::Node& n : tree) {
        const Key k = keyOf(n);
        seen.push_back({k.object, k.alert, n.name});
    }
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&window_);
    const bool newScreen = screen != screen_;
    // A different count reveals nodes that came or went. With equal counts, a swapped node is
    // caught below by its unknown key.
    bool reordered = newScreen || seen.size() != seen_.size();
    if (!newScreen) {
        // Points at names inside seen_, which therefore must not be replaced before the end of
        // this function.
        std::map<Key, const std::string*> before;
        for (const Seen& s : seen_) before[Key{s.object, s.alertButton}] = &s.name;
        for (const access::Node& n : tree) {
            const auto it = before.find(keyOf(n));
            if (it == before.end()) {
                reordered = true;
                continue;
            }
            if (*it->second == n.name) continue;
            if (QAccessibleInterface* iface = accessibleFor(window_, n)) {
                QAccessibleEvent e(iface, QAccessible::NameChanged);
                send(e);
            }
        }
    }
    // The new structure is announced before the canvas's new name. On a new screen the single
    // nodes get no name events, since the reorder covers them.
    if (reordered && canvas) {
        QAccessibleEvent e(canvas, QAccessible::ObjectReorder);
        send(e);
    }
    if (newScreen && canvas) {
        QAccessibleEvent e(canvas, QAccessible::NameChanged);
        send(e);
        // The alert is announced only if its dialog is the last node, the topmost one. The
        // interface may be that of the real message box.
        if (alert && !tree.empty() && tree.back().role == access::Role::Dialog)
            if (QAccessibleInterface* d = accessibleFor(window_, tree.back())) {
                QAccessibleEvent a(d, QAccessible::Alert);
                send(a);
            }
    }
    screen_ = screen;
    seen_ = std::move(seen);
}

void AccessibleAnnouncer::focusMoved(const access::Node& node) {
    if (!active()) return;
    if (QAccessibleInterface* iface = accessibleFor(window_, node)) {
        QAccessibleEvent e(iface, QAccessible::Focus);
        send(e);
    }
}

}  // namespace engine
