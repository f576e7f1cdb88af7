#pragma once

#include "engine/core/Engine.h"
#include "engine/loop/EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

// Network tests need Qt's event loop (replies arrive as Qt events) and the engine's real-clock
// loop (where completions are posted). This pumps both, as the runtimes do.
namespace testsupport {

inline QCoreApplication& qtApp() {
    static int argc = 1;
    static char name[] = "quillora-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: objects parented to it may outlive the tests' statics.
    static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                                : new QCoreApplication(argc, argv);
    return *app;
}

class RealLoop {
  public:
    RealLoop() : loop_(false) {
        qtApp();
        engine::setCurrentLoop(&loop_);
    }
    ~RealLoop() { engine::setCurrentLoop(nullptr); }
    RealLoop(const RealLoop&) = delete;
    RealLoop& operator=(const RealLoop&) = delete;

    engine::EventLoop& loop() { return loop_; }

    void pumpOnce() {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        loop_.runDue();
    }
    // Pumps until done() holds or timeoutMs of real time pass; returns done().
    template <class Done>
    bool pumpUntil(Done done, int timeoutMs = 5000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs) return false;
            pumpOnce();
            QThread::usleep(200);
        }
        return true;
    }
    void pumpFor(int ms) {
        pumpUntil([] { return false; }, ms);
    }

  private:
    engine::EventLoop loop_;
};

}  // namespace testsupport
