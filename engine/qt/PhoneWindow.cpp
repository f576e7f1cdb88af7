#include "engine/qt/PhoneWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTouchEvent>

#include "engine/core/Log.h"
#include "engine/native/Alerts.h"
#include "engine/qt/QtAccessibility.h"
#include "engine/render/Renderer.h"

namespace engine {

PhoneWindow::PhoneWindow(Runtime& runtime)
    : rt_(runtime),
      frame_(QSize(runtime.device().pixelWidth, runtime.device().pixelHeight)),
      keyboard_(std::make_unique<KeyboardFocus>(runtime)),
      announcer_(std::make_unique<AccessibleAnnouncer>(*this)) {
    installAccessibility();
    // Start 900 pixels tall in the shape asked for (the phone's, or a wider window's), smaller
    // where the desktop's screen is smaller.
    const RuntimeConfig& c = runtime.config();
    const QSize shape = c.windowWidth > 0 && c.windowHeight > 0
                            ? QSize(c.windowWidth, c.windowHeight)
                            : QSize(runtime.device().pixelWidth, runtime.device().pixelHeight);
    double s = 900.0 / shape.height();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        s = std::min(
            {s, 0.95 * room.width() / shape.width(), 0.95 * room.height() / shape.height()});
    }
    resize(std::max(1, static_cast<int>(shape.width() * s)),
           std::max(1, static_cast<int>(shape.height() * s)));
    setWindowTitle("Quillora");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

PhoneWindow::~PhoneWindow() = default;

QRectF PhoneWindow::screenRect() const {
    const Device& d = rt_.device();
    // The smaller factor makes the whole screen fit, centred. A 1080 by 2400 device in an 800 by
    // 900 window takes 0.375, not 0.74, and gets a 405 by 900 rectangle starting at x 197.5.
    const double s = std::min(width() / static_cast<double>(d.pixelWidth),
                              height() / static_cast<double>(d.pixelHeight));
    const double w = d.pixelWidth * s, h = d.pixelHeight * s;
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

// Goes from window to device pixels, then to content units. In that 800 by 900 window, with scale
// 3 and origin 0, the point (400, 450) becomes pixel (540, 1200) and content (180, 400). Points on
// the bars are not clamped and land outside the screen.
QPointF PhoneWindow::toContent(const QPointF& p) const {
    const Device& d = rt_.device();
    const QRectF r = screenRect();
    const double px = (p.x() - r.x()) * d.pixelWidth / r.width();
    const double py = (p.y() - r.y()) * d.pixelHeight / r.height();
    return {px / d.scale + d.originX, py / d.scale + d.originY};
}

// The exact inverse of toContent(); a change to one needs the same change in the other.
QPointF PhoneWindow::contentToWindow(const Point& p) const {
    const Device& d = rt_.device();
    const QRectF r = screenRect();
    const double px = (p.x - d.originX) * d.scale, py = (p.y - d.originY) * d.scale;
    return {r.x() + px * r.width() / d.pixelWidth, r.y() + py * r.height() / d.pixelHeight};
}

void PhoneWindow::drawFrame() {
    const QRect changed = frame_.update(*rt_.stage(), rt_.device());
    // The ring is painted over the kept frame: where it was and where it is are repainted.
    double unit = 1;
    const QRectF box = ringBox(unit);
    const QRect ring = box.isEmpty() ? QRect() : render::focusRingBounds(box, unit).toAlignedRect();
    if (ring != ringShown_) {
        update(ringShown_);
        update(ring);
        ringShown_ = ring;
    }
    // Comes after the ring's updates, so the ring can move while the stage stands still. Such a
    // repaint does not count as a new frame.
    if (changed.isEmpty()) return;
    frameToShow_ = true;
    update(toWindow(changed));
}

QRectF PhoneWindow::ringBox(double& unit) const {
    const Device& d = rt_.device();
    unit = d.scale * screenRect().width() / d.pixelWidth;
    if (native::topAlert()) return {};  // the alert rings its own buttons, above the screen
    const auto ring = keyboard_->ring();
    if (!ring) return {};
    return {contentToWindow({ring->x, ring->y}), contentToWindow({ring->right(), ring->bottom()})};
}

QRect PhoneWindow::toWindow(const QRect& pixels) const {
    const Device& d = rt_.device();
    const QRectF r = screenRect();
    const double sx = r.width() / d.pixelWidth, sy = r.height() / d.pixelHeight;
    const QRectF w(r.x() + pixels.x() * sx, r.y() + pixels.y() * sy, pixels.width() * sx,
                   pixels.height() * sy);
    // Smooth scaling reads a pixel beyond each edge.
    return w.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void PhoneWindow::paintEvent(QPaintEvent* e) {
    if (frame_.image().isNull()) {  // shown before the loop's first frame
        frame_.update(*rt_.stage(), rt_.device());
        frameToShow_ = true;
    }
    QPainter painter(this);
    painter.setClipRegion(e->region());
    const QRectF r = screenRect();
    // The bars beside the phone screen, where the window's shape differs from it.
    const QRegion bars = QRegion(rect()) - QRegion(r.toAlignedRect());
    for (const QRect& bar : bars.intersected(e->region()))
        painter.fillRect(bar, QColor(32, 32, 36));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(r, frame_.image());
    double unit = 1;
    if (const QRectF box = ringBox(unit); !box.isEmpty()) render::drawFocusRing(painter, box, unit);
    painter.end();
    // Repaints for a resize, an uncovered window or a moved ring show an old frame and are not
    // reported.
    if (frameToShow_) rt_.noteFrameDrawn();
    frameToShow_ = false;
}

bool PhoneWindow::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            touchEvent(static_cast<QTouchEvent*>(e));
            return true;
        default:
            return QWidget::event(e);
    }
}

void PhoneWindow::touchEvent(QTouchEvent* e) {
    // A touchpad moves the pointer, whose mouse events come too; and a touch that starts on an
    // editor is the editor's (Qt gives it as a click).
    if (e->type() == QEvent::TouchBegin &&
        (e->device()->type() == QInputDevice::DeviceType::TouchPad ||
         (!e->points().empty() && childAt(e->points().front().position().toPoint())))) {
        e->ignore();
        return;
    }
    e->accept();
    if (e->type() == QEvent::TouchCancel) {
        for (const auto& [qtId, f] : fingers_) {
            const QPointF c = toContent(f.at);
            rt_.touch(TouchPhase::Cancelled, c.x(), c.y(), f.id);
        }
        fingers_.clear();
        return;
    }
    for (const QEventPoint& p : e->points()) {
        const QPointF c = toContent(p.position());
        if (p.state() == QEventPoint::Pressed) {
            const int id = nextFinger_++;
            fingers_[p.id()] = {id, p.position()};
            rt_.touch(TouchPhase::Began, c.x(), c.y(), id);
            continue;
        }
        const auto it = fingers_.find(p.id());
        if (it == fingers_.end()) continue;  // began before this window saw it
        if (p.state() == QEventPoint::Released) {
            rt_.touch(TouchPhase::Ended, c.x(), c.y(), it->second.id);
            fingers_.erase(it);
        } else if (p.state() == QEventPoint::Updated && p.position() != it->second.at) {
            it->second.at = p.position();
            rt_.touch(TouchPhase::Moved, c.x(), c.y(), it->second.id);
        }
    }
}

namespace {
// Mouse events Qt makes of a touch screen's touches: the touches themselves came already.
bool fromTouch(const QMouseEvent* e) {
    return e->device() && e->device()->type() == QInputDevice::DeviceType::TouchScreen;
}
}  // namespace

void PhoneWindow::mousePressEvent(QMouseEvent* e) {
    if (fromTouch(e)) return;
    pressed_ = true;
    const QPointF c = toContent(e->position());
    rt_.touch(TouchPhase::Began, c.x(), c.y(), 0);
}

void PhoneWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_ || fromTouch(e)) return;
    const QPointF c = toContent(e->position());
    rt_.touch(TouchPhase::Moved, c.x(), c.y(), 0);
}

void PhoneWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressed_ || fromTouch(e)) return;
    pressed_ = false;
    const QPointF c = toContent(e->position());
    rt_.touch(TouchPhase::Ended, c.x(), c.y(), 0);
}

namespace {
std::string keyName(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Back:
            return "back";
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return "enter";
        default:
            // Letters arrive in lower case whether or not Shift is held.
            return e->text().toLower().toStdString();
    }
}
}  // namespace

namespace {
bool isPressKey(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
}
}  // namespace

void PhoneWindow::keyPressEvent(QKeyEvent* e) {
    if (isPressKey(e) && keyboard_->focused()) {
        // The press happens once, on the way down; held keys do not repeat it.
        if (!e->isAutoRepeat()) {
            pressKeyDown_ = true;
            keyboard_->press();
        }
        return;
    }
    if (const native::Alert* a = native::topAlert()) {
        // The alert is modal: the app sees no key while it is up. Escape cancels it, as a
        // phone's back key does.
        if (!e->isAutoRepeat() && (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back))
            native::cancelAlert(a->id);
        keysUnderAlert_.insert(e->key());
        return;
    }
    if (e->isAutoRepeat()) return;
    rt_.key(keyName(e), KeyPhase::Down);
}

void PhoneWindow::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    if (isPressKey(e) && pressKeyDown_) {
        pressKeyDown_ = false;
        return;
    }
    // A key pressed or let go under an alert is not the app's.
    if (keysUnderAlert_.erase(e->key()) > 0 || native::topAlert()) return;
    rt_.key(keyName(e), KeyPhase::Up);
}

// Qt calls this for Tab and Shift+Tab. Returning true tells it the key was used.
bool PhoneWindow::focusNextPrevChild(bool next) {
    const bool moved = next ? keyboard_->next() : keyboard_->previous();
    if (const access::Node* n = keyboard_->focused()) {
        // Taking Qt's focus brings the next Enter or Space to keyPressEvent(). For a Field, Qt's
        // focus is left where it is.
        if (n->role != access::Role::Field) setFocus(Qt::TabFocusReason);
        announcer_->focusMoved(*n);
        log::line(std::string("Keyboard focus: ") + access::roleName(n->role) + " \"" + n->name +
                  "\"");
    }
    update();
    return moved;
}

void PhoneWindow::resizeEvent(QResizeEvent*) {
    update();  // the kept frame, scaled to the new size
}

void PhoneWindow::closeEvent(QCloseEvent* e) {
    rt_.requestExit();
    e->accept();
}

}  // namespace engine
