#include "engine/qt/QtRuntime.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/native/Alerts.h"
#include "engine/native/Photos.h"
#include "engine/qt/EndSignals.h"
#include "engine/qt/PhoneWindow.h"
#include "engine/qt/QtAccessibility.h"
#include "engine/qt/QtNativeBridge.h"
#include "engine/qt/QtWebPages.h"

namespace engine {

// Drives the engine's loop from Qt's: wakes when the next event is due.
class QtRuntime::Pump {
  public:
    explicit Pump(QtRuntime& rt) : rt_(rt) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { run(); });
    }
    // Sleeps until the next event is due; with nothing scheduled it sleeps until something is
    // (the loop calls wake when an event is scheduled earlier than any before it).
    void wake() {
        const double due = rt_.loop().nextDue();
        if (due < 0) {
            timer_.stop();
            return;
        }
        // Rounded up: a timer that fires early only finds nothing due and sleeps again.
        timer_.start(static_cast<int>(std::ceil(std::max(0.0, due - rt_.loop().now()))));
    }
    void run() {
        rt_.loop().runDue();
        if (rt_.exitRequested()) {
            QApplication::quit();
            return;
        }
        wake();
    }

  private:
    QtRuntime& rt_;
    QTimer timer_;
};

QtRuntime::QtRuntime(const RuntimeConfig& config) : Runtime(config, false) {
    window_ = std::make_unique<PhoneWindow>(*this);
    native::clearAlerts();
    // An alert is modal, as on a phone: nothing under it can be touched while it is up.
    touches().setCover([] { return native::topAlert() != nullptr; });
    native_ = std::make_unique<QtNativeBridge>(*window_);
    webPages_ = std::make_unique<QtWebPages>(*window_);
    // No camera support is built in: taking a photo also picks a picture file.
    native::setPhotoPicker([this](const std::string& source) {
        const QString title = source == "camera" ? "Take a photo" : "Choose a photo";
        return QFileDialog::getOpenFileName(window_.get(), title, QString(),
                                            "Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)")
            .toStdString();
    });
    native::setFilePreviewer([](const std::string& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    });
    pump_ = std::make_unique<Pump>(*this);
    loop_.setWakeHandler([this] { pump_->wake(); });
    setDisplayChangeHandler([this] { loop_.requestFrame(); });
    loop_.setAfterFrame([this] { return drawFrame(); });
}

QtRuntime::~QtRuntime() {
    setDisplayChangeHandler(nullptr);
    loop_.setWakeHandler(nullptr);
    loop_.setAfterFrame(nullptr);
    native::setPhotoPicker(nullptr);
    native::setFilePreviewer(nullptr);
    webPages_.reset();
    native_.reset();
}

bool QtRuntime::drawFrame() {
    if (!takeDisplayDirty()) return false;
    window_->drawFrame();
    webPages_->sync();
    native_->sync();
    window_->announcer().update();
    return true;
}

void QtRuntime::showWindow() {
    window_->show();
}

void QtRuntime::start() {
    pump_->wake();
    QObject::connect(qApp, &QApplication::lastWindowClosed, [this] { requestExit(); });
}

int QtRuntime::exec() {
    start();
    // An end signal saves and leaves as a close does. (A driver script's run, which never gets
    // here, ends on one as the headless run does.)
    onEndSignal([this](int signal) {
        log::line("Ended by signal " + std::to_string(signal) + ": leaving as on a close");
        requestExit();
        QApplication::quit();
    });
    return QApplication::exec();
}

bool QtRuntime::openURL(const std::string& url) {
    opened_.push_back(url);
    log::line("Open URL: " + url);
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void QtRuntime::runEvents(double ms, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    // Waiting for more events sleeps until one comes: this one comes at the end at the latest.
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    end.start(static_cast<int>(std::ceil(std::max(0.0, ms))));
    QCoreApplication::processEvents(QEventLoop::AllEvents);  // what is due now, even for 0 ms
    while (!exitRequested() && !(done && done()) && clock.nsecsElapsed() < ms * 1e6)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtRuntime::advance(double ms) {
    runEvents(ms, nullptr);
}

bool QtRuntime::settle(double maxAppMs, double maxRealMs) {
    // Endless animations (spinners) do not count; scene changes and one-shot timers do.
    const auto atRest = [this] {
        return networkInFlight() == 0 && !composer_->inTransition() && loop_.pendingOneShots() == 0;
    };
    // App time is real time here: the smaller bound holds.
    runEvents(std::min(maxAppMs, maxRealMs), atRest);
    return atRest();
}

void QtRuntime::userTouch(TouchPhase phase, double x, double y, int) {
    const QEvent::Type type = phase == TouchPhase::Began   ? QEvent::MouseButtonPress
                              : phase == TouchPhase::Moved ? QEvent::MouseMove
                                                           : QEvent::MouseButtonRelease;
    const QPointF at = window_->contentToWindow({x, y});
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, window_->mapToGlobal(at),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &e);
}

bool QtRuntime::shot(const std::string& path) {
    drawFrame();  // what changed since the last frame, and the native views in their places
    const QPixmap screen = window_->grab(window_->screenRect().toRect());
    return !screen.isNull() && screen.save(QString::fromStdString(path), "PNG");
}

}  // namespace engine
