#include "engine/qt/PhoneWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "engine/render/Renderer.h"

namespace engine {

PhoneWindow::PhoneWindow(Runtime& runtime) : rt_(runtime) {
    const Device& d = rt_.device();
    // Start at a size that fits a desktop screen, with the phone's proportions.
    const double s = 900.0 / d.pixelHeight;
    resize(static_cast<int>(d.pixelWidth * s), static_cast<int>(d.pixelHeight * s));
    setWindowTitle("Quillora");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRectF PhoneWindow::screenRect() const {
    const Device& d = rt_.device();
    const double s = std::min(width() / static_cast<double>(d.pixelWidth),
                              height() / static_cast<double>(d.pixelHeight));
    const double w = d.pixelWidth * s, h = d.pixelHeight * s;
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

QPointF PhoneWindow::toContent(const QPointF& p) const {
    const Device& d = rt_.device();
    const QRectF r = screenRect();
    const double px = (p.x() - r.x()) * d.pixelWidth / r.width();
    const double py = (p.y() - r.y()) * d.pixelHeight / r.height();
    return {px / d.scale + d.originX, py / d.scale + d.originY};
}

QPointF PhoneWindow::contentToWindow(const Point& p) const {
    const Device& d = rt_.device();
    const QRectF r = screenRect();
    const double px = (p.x - d.originX) * d.scale, py = (p.y - d.originY) * d.scale;
    return {r.x() + px * r.width() / d.pixelWidth, r.y() + py * r.height() / d.pixelHeight};
}

void PhoneWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(32, 32, 36));
    const Device& d = rt_.device();
    const QRectF r = screenRect();
    painter.translate(r.topLeft());
    painter.scale(r.width() / d.pixelWidth, r.height() / d.pixelHeight);
    // The renderer resets the transform; draw through an image-sized device instead.
    QImage frame(d.pixelWidth, d.pixelHeight, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&frame);
        render::renderTree(p, *rt_.stage(), d);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(0, 0, d.pixelWidth, d.pixelHeight), frame);
    painter.end();
    rt_.noteFrameDrawn();
}

void PhoneWindow::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    const QPointF c = toContent(e->position());
    rt_.touch("began", c.x(), c.y(), 0);
}

void PhoneWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_) return;
    const QPointF c = toContent(e->position());
    rt_.touch("moved", c.x(), c.y(), 0);
}

void PhoneWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressed_) return;
    pressed_ = false;
    const QPointF c = toContent(e->position());
    rt_.touch("ended", c.x(), c.y(), 0);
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
            return e->text().toLower().toStdString();
    }
}
}  // namespace

void PhoneWindow::keyPressEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    rt_.key(keyName(e), "down");
}

void PhoneWindow::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    rt_.key(keyName(e), "up");
}

void PhoneWindow::resizeEvent(QResizeEvent*) {
    markDisplayDirty();
}

void PhoneWindow::closeEvent(QCloseEvent* e) {
    rt_.requestExit();
    e->accept();
}

}  // namespace engine
