#include "engine/headless/HeadlessRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativePainter.h"
#include "engine/native/Photos.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"
#include "engine/transition/Transition.h"

namespace engine {

namespace {

// Where the samples go: the app's temporary folder, or without a data root (tests) a folder of
// this process's own, removed at its end. The system's temporary folder itself is shared: two
// programs side by side wrote the same numbered names, and one took the other's half-written
// picture (70 of 300 runs in pairs failed).
std::string sampleFolder() {
    if (!storage::dataRoot().empty()) return storage::directory(storage::Directory::Temporary);
    static const QTemporaryDir own(QDir::tempPath() + "/quillora-samples-XXXXXX");
    return own.isValid() ? own.path().toStdString() : QDir::tempPath().toStdString();
}

// The headless photo library and camera: each pick is a fresh picture (numbered, so no two
// picks give the same bytes), written into the app's temporary folder.
std::string samplePhoto(const std::string& source) {
    static int taken = 0;
    ++taken;
    const std::string dir = sampleFolder();
    storage::makePrivateFolders(dir);
    const std::string path = dir + "/headless-" + source + "-" + std::to_string(taken) + ".jpg";
    QImage img(1200, 900, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 900);
    sky.setColorAt(0, QColor(96, 168, 232));
    sky.setColorAt(1, QColor(220, 236, 250));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 140, 80));
    p.drawEllipse(QPointF(300, 1050), 700, 420);
    p.setBrush(QColor(40, 110, 60));
    p.drawEllipse(QPointF(1000, 1100), 650, 460);
    p.setBrush(QColor(250, 210, 80));
    p.drawEllipse(QPointF(950, 200), 90, 90);
    p.setPen(QColor(30, 40, 60));
    QFont font = p.font();
    font.setPixelSize(64);
    p.setFont(font);
    p.drawText(QRect(0, 360, 1200, 120), Qt::AlignCenter,
               QString::fromStdString((source == "camera" ? "Camera photo " : "Library photo ") +
                                      std::to_string(taken)));
    p.end();
    if (!img.save(QString::fromStdString(path), "JPEG", 85) || !storage::keepPrivate(path))
        return "";
    log::line("Photo: the headless " + source + " gives a sample picture");
    return path;
}

}  // namespace

HeadlessRuntime::HeadlessRuntime(const RuntimeConfig& config) : Runtime(config, true) {
    native::clearAlerts();
    // An alert is modal, as on a phone: nothing under it can be touched while it is up.
    touches().setCover([] { return native::topAlert() != nullptr; });
    native::setPhotoPicker(samplePhoto);
    // Frames are drawn, as the window draws them, only to be timed; tests and the driver draw
    // on request (shot).
    if (frameLogOn()) {
        frame_ =
            std::make_unique<render::FrameBuffer>(QSize(device_.pixelWidth, device_.pixelHeight));
        setDisplayChangeHandler([this] { loop_.requestFrame(); });
        loop_.setAfterFrame([this] {
            if (!takeDisplayDirty() || frame_->update(*stage_, device_).isEmpty()) return false;
            noteFrameDrawn();
            return true;
        });
    }
}

HeadlessRuntime::~HeadlessRuntime() {
    native::setPhotoPicker(nullptr);
    if (frame_) setDisplayChangeHandler(nullptr);
    loop_.setAfterFrame(nullptr);
}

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

bool HeadlessRuntime::notify(const std::string& title, const std::string& text) {
    log::line("Notification: " + title + ": " + text);
    notifications_.push_back(title + ": " + text);
    return true;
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
