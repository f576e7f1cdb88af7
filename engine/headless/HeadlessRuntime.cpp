#include "engine/headless/HeadlessRuntime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativePainter.h"
#include "engine/render/Renderer.h"
#include "engine/transition/Transition.h"

namespace engine {

HeadlessRuntime::HeadlessRuntime(const RuntimeConfig& config) : Runtime(config, true) {
    native::clearAlerts();
}

HeadlessRuntime::~HeadlessRuntime() = default;

void HeadlessRuntime::pump() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    loop_.runDue();
}

void HeadlessRuntime::advance(double ms) {
    double left = ms;
    while (left > 0) {
        const double step = std::min(left, EventLoop::kFrameIntervalMs);
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
        loop_.advance(step);
        left -= step;
    }
    pump();
}

bool HeadlessRuntime::settle(double maxVirtualMs, double maxRealMs) {
    QElapsedTimer real;
    real.start();
    double virtualSpent = 0;
    while (real.elapsed() < maxRealMs && virtualSpent <= maxVirtualMs) {
        pump();
        if (networkInFlight() > 0) {
            // Real I/O is under way: give it wall time, keep app time still.
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(
                    QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            else
                QThread::msleep(2);
            continue;
        }
        // Endless animations (spinners) do not count; scene changes and one-shot timers do.
        if (composer_->inTransition() || loop_.pendingOneShots() > 0) {
            advance(EventLoop::kFrameIntervalMs);
            virtualSpent += EventLoop::kFrameIntervalMs;
            continue;
        }
        return true;
    }
    return false;
}

bool HeadlessRuntime::openURL(const std::string& url) {
    opened_.push_back(url);
    log::line("Open URL: " + url);
    return true;
}

bool HeadlessRuntime::shot(const std::string& path) {
    QImage img(device_.pixelWidth, device_.pixelHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&img);
    render::renderTree(painter, *stage_, device_);
    // Native views float above every display object, and the alert above them.
    native::paintFields(painter, device_);
    for (auto& fn : overpaints_) fn(&painter);
    native::paintAlert(painter, device_);
    painter.end();
    return img.save(QString::fromStdString(path), "PNG");
}

}  // namespace engine
