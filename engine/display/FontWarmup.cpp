/*
 * Loads fonts on a worker that starts with the object, does fontconfig's part, then sleeps until
 * appReady() or finish() moves app_ on from NotYet.
 */
#include "engine/display/FontWarmup.h"

#include <QFontDatabase>

#ifdef QUILLORA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace engine {

// Since thread_ is declared last, the mutex, condition and state exist before run() touches them.
FontWarmup::FontWarmup() : thread_([this] { run(); }) {}

FontWarmup::~FontWarmup() {
    finish();
}

FontWarmup::QtPart FontWarmup::appReady() {
    {
        std::lock_guard lock(mutex_);
        app_ = AppState::Ready;
    }
    changed_.notify_one();
    return QtPart(*this);
}

void FontWarmup::finish() {
    {
        std::lock_guard lock(mutex_);
        // A Ready already set stays, so the join below may wait for Qt's part; Gone makes the
        // worker skip it.
        if (app_ == AppState::NotYet) app_ = AppState::Gone;
    }
    changed_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void FontWarmup::run() {
#ifdef QUILLORA_HAVE_FONTCONFIG
    FcInit();
#endif
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return app_ != AppState::NotYet; });
    if (app_ == AppState::Ready) {
        lock.unlock();
        QFontDatabase::families();
    }
}

}  // namespace engine
