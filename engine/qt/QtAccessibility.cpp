/*
 * Makes the painted phone screen readable and operable through Qt's accessibility layer. Qt asks
 * the installed factory for the window's interface, and that canvas hands out an interface for
 * each node of the cached accessibility tree, or that of a real widget standing in for the node.
 * Node interfaces hold a key instead of a pointer and look their node up on each question, so a
 * rebuilt tree does not leave them dangling. In the other direction, the announcer compares the
 * tree with what it saw last and sends events for new screens, changed names, alerts and focus.
 * Its state must be updated before a focus event, because a reader may ask for the focused state
 * in reply.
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
    // Supplies both the equality that findNode uses and the order std::map needs: by object first,
    // then by alert number.
    auto operator<=>(const Key&) const = default;
};

// The dialog is tested first, so it gets -1 whatever its alertButton says. A button with
// alertButton 2 becomes {nullptr, 2}; a node of the screen becomes {its object, 0}, so the two
// kinds cannot collide.
Key keyOf(const access::Node& n) {
    if (n.role == access::Role::Dialog) return {nullptr, -1};
    if (n.alertButton > 0) return {nullptr, n.alertButton};
    return {n.get(), 0};
}

// Searches two levels, the top nodes and their direct children, which is where the alert's buttons
// are found. The result points into the cached tree, so use it at once and do not keep it across a
// rebuild. Null means the node no longer shows.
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
        case access::Role::Scroll:
            return QAccessible::Pane;
    }
    // Reached only by a value outside the enumerators above; it also satisfies the compiler that
    // every path returns.
    return QAccessible::StaticText;
}

// Maps two opposite corners and rounds outward to whole pixels, so the control is fully covered:
// edges at 10.4 and 20.2 become 10 and 21, a width of 11.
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

    // Looks the node up afresh on each call. Callers must handle null, which comes when the window
    // is gone or the node has left the tree, possibly before purge has dropped this interface.
    const access::Node* node() const { return window_ ? findNode(*window_, key_) : nullptr; }
    bool isValid() const override { return node() != nullptr; }
    // No QObject stands behind a node, so Qt cannot tie this interface's life to one. The canvas
    // keeps its id and deletes it instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override {
        const access::Node* n = node();
        return n ? static_cast<int>(n->children.size()) : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    // Takes screen coordinates, as rect() returns them, and gives the first child that contains
    // the point.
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
        // The dialog's value is offered as its description too, so a reader that asks for either
        // gets the alert's text.
        if (t == QAccessible::Description && n->role == access::Role::Dialog)
            return QString::fromStdString(n->value);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Qt expects screen coordinates here. Only the corner is mapped to the screen; the size is the
    // same in both systems.
    QRect rect() const override {
        const access::Node* n = node();
        if (!n || !window_) return {};
        const QRect r = windowRect(*window_, n->bounds);
        return QRect(window_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        const access::Node* n = node();
        return n ? qtRole(*n) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const access::Node* n = node();
        // A reader may still hold an interface whose node has gone; it is told so by the invalid
        // state.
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
        s.focused = window_ && window_->announcer().hasFocus(*n);
        return s;
    }
    // The class has two bases, so the cast is needed to give the address of the action part; a
    // bare this would point at the other base once it is turned into void*.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    // Also the gate for doAction: an action missing from this list is refused there. Disabled
    // nodes, texts and dialogs offer none, and a scroll area offers just the directions it can
    // still move in.
    QStringList actionNames() const override {
        const access::Node* n = node();
        if (!n || !n->enabled) return {};
        if (n->role == access::Role::Field) return {setFocusAction()};
        if (n->role == access::Role::Button || n->role == access::Role::Switch)
            return {pressAction()};
        if (n->role == access::Role::Scroll) {
            QStringList ways;
            if (n->canScrollUp) ways << scrollUpAction();
            if (n->canScrollDown) ways << scrollDownAction();
            if (n->canScrollLeft) ways << scrollLeftAction();
            if (n->canScrollRight) ways << scrollRightAction();
            return ways;
        }
        return {};
    }
    void doAction(const QString& action) override {
        const access::Node* n = node();
        if (!n || !window_ || !actionNames().contains(action)) return;
        // n points into the cached tree, which may be rebuilt while the action runs; the copy
        // stays usable.
        const access::Node copy = *n;
        if (copy.role == access::Role::Scroll) {
            // Right can be the fallback because the check against actionNames has already limited
            // the action to the four scroll directions.
            access::scroll(copy, action == scrollUpAction()     ? access::ScrollWay::Up
                                 : action == scrollDownAction() ? access::ScrollWay::Down
                                 : action == scrollLeftAction() ? access::ScrollWay::Left
                                                                : access::ScrollWay::Right);
            return;
        }
        access::press(window_->rt(), copy);
        markDisplayDirty();
    }
    // These match the keys with which PhoneWindow::keyPressEvent presses the control in the focus
    // ring.
    QStringList keyBindingsForAction(const QString& action) const override {
        return action == pressAction() ? QStringList{"Space", "Return"} : QStringList{};
    }

  private:
    // Becomes null when the window is destroyed, while a reader may still hold this interface;
    // that is why the methods test it first.
    QPointer<PhoneWindow> window_;
    Key key_;
};

// The canvas: the window itself, whose children are the nodes of what shows.
class CanvasAccessible : public QAccessibleWidget {
  public:
    // The window itself, named after the app and the screen.
    explicit CanvasAccessible(PhoneWindow* w) : QAccessibleWidget(w, QAccessible::Window) {}
    // The node interfaces were registered with Qt by hand, so they are deleted here by id and do
    // not outlive the canvas.
    ~CanvasAccessible() override {
        for (const auto& [key, id] : ids_) QAccessible::deleteAccessibleInterface(id);
    }

    PhoneWindow& phone() const { return *static_cast<PhoneWindow*>(widget()); }

    // A screen titled "Notes" gives "Quillora: Notes"; without a title the app's name stands
    // alone.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        Runtime& rt = phone().rt();
        const std::string title = access::screenTitle(rt, access::cachedTree(rt));
        return title.empty() ? "Quillora" : "Quillora: " + QString::fromStdString(title);
    }
    // Counts tree nodes in place of the window's child widgets. A real editor is reached through
    // the node it stands in for, so it is not listed twice.
    int childCount() const override {
        return static_cast<int>(access::cachedTree(phone().rt()).size());
    }
    QAccessibleInterface* child(int index) const override {
        const auto& tree = access::cachedTree(phone().rt());
        if (index < 0 || index >= static_cast<int>(tree.size())) return nullptr;
        return interfaceFor(tree[index]);
    }
    // Comparing pointers works because interfaceFor returns the same interface for the same key as
    // long as the node shows.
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
    // Children are searched as well, since the focus may be on a button inside the alert. If no
    // node has it, the base class looks among the real widgets.
    QAccessibleInterface* focusChild() const override {
        for (const access::Node& n : access::cachedTree(phone().rt())) {
            if (phone().announcer().hasFocus(n)) return interfaceFor(n);
            for (const access::Node& c : n.children)
                if (phone().announcer().hasFocus(c)) return interfaceFor(c);
        }
        return QAccessibleWidget::focusChild();
    }

    // A real widget takes precedence, so a reader talks to the editor itself. Otherwise stale
    // entries are purged, then the known interface for the key is reused; a second one for the
    // same node would break the pointer comparison in indexOfChild.
    QAccessibleInterface* interfaceFor(const access::Node& n) const {
        if (phone().nativeWidgetFor)
            if (QWidget* w = phone().nativeWidgetFor(n))
                return QAccessible::queryAccessibleInterface(w);
        purge();
        const Key key = keyOf(n);
        if (auto it = ids_.find(key); it != ids_.end())
            return QAccessible::accessibleInterface(it->second);
        auto* iface = new NodeAccessible(&phone(), key);
        // Registering puts the new interface in Qt's care under an id. It is done once per
        // interface, and the id is what deletes it later.
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(iface);
        ids_[key] = id;
        return iface;
    }

  private:
    // Interfaces of objects that no longer show are dropped once the tree has changed.
    void purge() const {
        // The whole map is checked at most once per display generation, so walking many children
        // in a row stays cheap.
        if (purgedAt_ == displayGeneration()) return;
        purgedAt_ = displayGeneration();
        for (auto it = ids_.begin(); it != ids_.end();) {
            if (findNode(phone(), it->first)) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->second);
            // erase returns the next entry, so the loop goes on without touching the removed one.
            it = ids_.erase(it);
        }
    }
    mutable std::map<Key, QAccessible::Id> ids_;
    mutable std::uint64_t purgedAt_ = 0;
};

// The first query makes the canvas through factory; later ones get the same object from Qt's
// cache. Null when the window's interface is not a CanvasAccessible.
CanvasAccessible* canvasOf(PhoneWindow& w) {
    return dynamic_cast<CanvasAccessible*>(QAccessible::queryAccessibleInterface(&w));
}

// An alert's button belongs to the dialog; other nodes, and a button whose dialog has gone, belong
// to the canvas.
QAccessibleInterface* NodeAccessible::parent() const {
    if (!window_) return nullptr;
    if (key_.alert > 0)
        if (const access::Node* dialog = findNode(*window_, {nullptr, -1}))
            return accessibleFor(*window_, *dialog);
    return QAccessible::queryAccessibleInterface(window_.data());
}

QAccessibleInterface* NodeAccessible::child(int index) const {
    const access::Node* n = node();
    if (!n || !window_ || index < 0 || index >= static_cast<int>(n->children.size()))
        return nullptr;
    return accessibleFor(*window_, n->children[index]);
}

int NodeAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) == child) return i;
    return -1;
}

// PhoneWindow declares no Q_OBJECT, so the class name Qt passes is not its own; the object's type
// is tested instead. Null leaves other objects to Qt's other factories.
QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* w = dynamic_cast<PhoneWindow*>(object)) return new CanvasAccessible(w);
    return nullptr;
}

// One listener for the whole process, made on first use. While it is set, send gives it the events
// in place of Qt.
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

// Each PhoneWindow constructor calls this; the flag keeps it to one installation per process.
void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

// Refuses a node that is no longer in the tree, so no interface is made for something that does
// not show. Callers must expect null.
QAccessibleInterface* accessibleFor(PhoneWindow& window, const access::Node& node) {
    CanvasAccessible* canvas = canvasOf(window);
    if (!canvas || !findNode(window, keyOf(node))) return nullptr;
    return canvas->interfaceFor(node);
}

void AccessibleAnnouncer::setListener(std::function<void(QAccessibleEvent*)> fn) {
    listener() = std::move(fn);
}

// A listener turns announcements on even when no assistive technology is running.
bool AccessibleAnnouncer::active() {
    return listener() || QAccessible::isActive();
}

// The keyboard's ring decides whenever it holds a node; focus_, the entry point chosen for the
// current screen, counts only without one.
bool AccessibleAnnouncer::hasFocus(const access::Node& node) const {
    if (const access::Node* ring = window_.keyboard().focused()) return keyOf(*ring) == keyOf(node);
    return focus_ && Key{focus_->object, focus_->alertButton} == keyOf(node);
}

// Compares the tree with the last one seen and sends the differences as events. The order matters:
// names and structure first, then the new screen, then the alert, with the remembered state
// replaced at the end.
void AccessibleAnnouncer::update() {
    if (!active()) {
        // Forgetting everything makes the next active call treat the screen, and an alert if one
        // is up, as new, so a reader started later hears them from the beginning.
        seen_.clear();
        screen_.clear();
        focus_.reset();
        alert_ = 0;
        return;
    }
    if (generation_ == displayGeneration() && !seen_.empty()) return;
    generation_ = displayGeneration();
    Runtime& rt = window_.rt();
    const auto& tree = access::cachedTree(rt);
    const native::Alert* alert = native::topAlert();
    // The "|" keeps this from being empty even without scene names, so it differs from the cleared
    // screen_ and the first active pass counts as a new screen.
    const std::string screen =
        rt.composer().getSceneName("current") + "|" + rt.composer().getSceneName("overlay");
    std::vector<Seen> seen;
    seen.reserve(tree.size());
    for (const access::Node& n : tree) {
        const Key k = keyOf(n);
        seen.push_back({k.object, k.alert, n.name});
    }
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&window_);
    const bool newScreen = screen != screen_;
    const native::AlertId alertNow = alert ? alert->id : 0;
    // Id 0 means no alert: going from 0 to 7 or from 7 to 9 is a new alert, from 7 to 0 is not.
    const bool newAlert = alertNow != 0 && alertNow != alert_;
    // The size alone misses one node replacing another: A, B and then A, C are two nodes both
    // times, so the loop below also sets this when a node appears.
    bool reordered = newScreen || seen.size() != seen_.size();
    // Holds pointers to the names inside seen_, so seen_ must stay as it is until the comparison
    // is done.
    std::map<Key, const std::string*> before;
    for (const Seen& s : seen_) before[Key{s.object, s.alertButton}] = &s.name;
    for (const access::Node& n : tree) {
        const auto it = before.find(keyOf(n));
        const bool appeared = it == before.end();
        if (appeared) reordered = true;
        const bool renamed = !appeared && *it->second != n.name;
        // On a new screen single renames are left out, as the canvas's own name change announces
        // the screen.
        if (renamed && !newScreen)
            if (QAccessibleInterface* iface = accessibleFor(window_, n)) {
                QAccessibleEvent e(iface, QAccessible::NameChanged);
                send(e);
            }
        // An error or a status is read out as it comes or changes, wherever the user is.
        if (n.live && (appeared || renamed) && !n.name.empty())
            if (QAccessibleInterface* iface = accessibleFor(window_, n)) {
                QAccessibleEvent e(iface, QAccessible::Alert);
                send(e);
            }
    }
    if (reordered && canvas) {
        QAccessibleEvent e(canvas, QAccessible::ObjectReorder);
        send(e);
    }
    if (newScreen) {
        // The new screen is announced by its title, and the focus moves into it there.
        if (canvas) {
            QAccessibleEvent e(canvas, QAccessible::NameChanged);
            send(e);
        }
        // The old entry point belongs to the previous screen. The new one is the first text that
        // equals the title, or else the first node that is neither a dialog nor a scroll area.
        focus_.reset();
        const std::string title = access::screenTitle(rt, tree);
        const access::Node* into = nullptr;
        for (const access::Node& n : tree)
            if (!into && n.role == access::Role::Text && n.name == title) into = &n;
        for (const access::Node& n : tree)
            if (!into && n.role != access::Role::Dialog && n.role != access::Role::Scroll)
                into = &n;
        if (into) {
            const Key k = keyOf(*into);
            // Recorded before the event, so that hasFocus can already answer for it. Under an
            // alert the event is held back, but the entry point is kept for when the alert closes.
            focus_ = Seen{k.object, k.alert, into->name};
            if (!alert) focusMoved(*into);
        }
    }
    // The dialog is looked for at the end of the tree, where the topmost node is.
    if (newAlert && !tree.empty() && tree.back().role == access::Role::Dialog) {
        // An alert is announced, and the focus is on its first button (where Enter answers).
        if (QAccessibleInterface* d = accessibleFor(window_, tree.back())) {
            QAccessibleEvent a(d, QAccessible::Alert);
            send(a);
        }
        if (const access::Node* ring = window_.keyboard().focused()) focusMoved(*ring);
    }
    // When the screen changed along with the alert, the new-screen branch has already moved the
    // focus, so this is skipped.
    if (!alert && alert_ != 0 && !newScreen) {
        // The alert has gone: the focus is back where it was.
        if (const access::Node* ring = window_.keyboard().focused())
            focusMoved(*ring);
        else
            for (const access::Node& n : tree)
                if (focus_ && Key{focus_->object, focus_->alertButton} == keyOf(n)) focusMoved(n);
    }
    alert_ = alertNow;
    screen_ = screen;
    seen_ = std::move(seen);
}

// Sends the event without changing focus_, so moving the ring does not lose the screen's entry
// point. PhoneWindow::focusNextPrevChild calls this too, after the ring has moved.
void AccessibleAnnouncer::focusMoved(const access::Node& node) {
    if (!active()) return;
    if (QAccessibleInterface* iface = accessibleFor(window_, node)) {
        QAccessibleEvent e(iface, QAccessible::Focus);
        send(e);
    }
}

}  // namespace engine
