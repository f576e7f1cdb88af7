#pragma once

#include <QWidget>
#include <functional>

#include "engine/render/FrameBuffer.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// The window the phone screen is shown in. Keeps the device's aspect ratio inside the window
// (bars where they differ) and turns mouse and keys into touches and key events.
class PhoneWindow : public QWidget {
  public:
    explicit PhoneWindow(Runtime& runtime);
    // Window pixel -> content coordinates.
    QPointF toContent(const QPointF& p) const;
    QRectF screenRect() const;  // where the phone screen is drawn inside the window
    QPointF contentToWindow(const Point& p) const;
    Runtime& rt() const { return rt_; }
    // Draws what changed into the kept frame and asks Qt to repaint that part of the window.
    void drawFrame();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    QRect toWindow(const QRect& pixels) const;
    Runtime& rt_;
    render::FrameBuffer frame_;
    bool pressed_ = false;
    bool frameToShow_ = false;  // drawn but not painted on the window yet
};

}  // namespace engine
