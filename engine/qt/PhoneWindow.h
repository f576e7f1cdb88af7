#pragma once

#include <QTouchEvent>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/access/Accessibility.h"
#include "engine/access/KeyboardFocus.h"
#include "engine/render/FrameBuffer.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class AccessibleAnnouncer;

// The window the phone screen is shown in. Keeps the device's aspect ratio inside the window
// (bars where they differ) and turns a touch screen's touches (every finger), the mouse (one
// finger) and keys into touches and key events. Tab and
// Shift+Tab move the keyboard's focus ring, Enter and Space press what it holds; Escape is the
// back key. While an alert is up the keys are its own: the ring moves among its buttons and
// Escape cancels it. Screen readers see the screen through engine/qt/QtAccessibility.
class PhoneWindow : public QWidget {
  public:
    explicit PhoneWindow(Runtime& runtime);
    ~PhoneWindow() override;
    // Window pixel -> content coordinates.
    QPointF toContent(const QPointF& p) const;
    QRectF screenRect() const;  // where the phone screen is drawn inside the window
    QPointF contentToWindow(const Point& p) const;
    Runtime& rt() const { return rt_; }
    // Draws what changed into the kept frame and asks Qt to repaint that part of the window.
    void drawFrame();
    KeyboardFocus& keyboard() const { return *keyboard_; }
    AccessibleAnnouncer& announcer() const { return *announcer_; }
    // The real widget standing in for a node (an editor for a field, the alert's box), if any.
    std::function<QWidget*(const access::Node&)> nativeWidgetFor;

  protected:
    bool event(QEvent*) override;  // touches
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // Tab and Shift+Tab, also from the editors over the screen.
    bool focusNextPrevChild(bool next) override;

  private:
    QRect toWindow(const QRect& pixels) const;
    void touchEvent(QTouchEvent* e);
    // The focus ring's control in window coordinates (empty: no ring), and window pixels to a
    // content unit.
    QRectF ringBox(double& unit) const;
    Runtime& rt_;
    render::FrameBuffer frame_;
    bool pressed_ = false;
    // The fingers down: Qt's point id -> the engine's touch id, and where each was last.
    struct Finger {
        int id;
        QPointF at;
    };
    std::map<int, Finger> fingers_;
    int nextFinger_ = 1000;
    bool frameToShow_ = false;      // drawn but not painted on the window yet
    QRect ringShown_;               // where the focus ring was last asked to be painted
    bool pressKeyDown_ = false;     // the key that pressed the ring's control is still down
    std::set<int> keysUnderAlert_;  // pressed while an alert was up: their release is not the app's
    std::unique_ptr<KeyboardFocus> keyboard_;
    std::unique_ptr<AccessibleAnnouncer> announcer_;
};

}  // namespace engine
