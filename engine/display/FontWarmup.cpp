/*
 * Fills the font caches on a background thread and holds other font users back until that is over.
 * The constructor lists the object in state shared by the process and starts run(), which sleeps
 * after fontconfig's part until app_ leaves NotYet. appReady() lets Qt's part go ahead; a finish()
 * or awaitAll() that comes first cancels it. Either way done() takes the object off the list and
 * wakes the waiters.
 */
#include "engine/display/FontWarmup.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#ifdef QUILLORA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "engine/core/Threads.h"

namespace engine {

namespace {
// What every warm-up and every other user of fonts share: one lock, the warm-ups at work, and
// whether there are none (read without the lock).
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<FontWarmup*> atWork;
    std::atomic<bool> idle{true};
};

Shared& shared() {
    static Shared s;
    return s;
}
}  // namespace

FontWarmup::FontWarmup(std::function<void()> qtPart) : qtPart_(std::move(qtPart)) {
    Shared& s = shared();
    {
        // Listed before the thread starts, so an awaitAll() right after construction already waits
        // for it.
        std::lock_guard lock(s.mutex);
        s.atWork.push_back(this);
        s.idle.store(false);
    }
    thread_ = threadOrNone([this] { run(); });
    // Without a thread to be had, the first text fills the fonts itself, as with no warm-up.
    if (!thread_.joinable()) done();
}

FontWarmup::~FontWarmup() {
    finish();
}

FontWarmup::QtPart FontWarmup::appReady() {
    {
        std::lock_guard lock(shared().mutex);
        // Gone set by an earlier awaitAll() stays: its caller may be using fonts by now, so Qt's
        // part must not start.
        if (app_ == AppState::NotYet) app_ = AppState::Ready;
    }
    shared().changed.notify_all();
    return QtPart(*this);
}

void FontWarmup::finish() {
    {
        std::lock_guard lock(shared().mutex);
        if (app_ == AppState::NotYet) app_ = AppState::Gone;
    }
    shared().changed.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FontWarmup::awaitAll() {
    Shared& s = shared();
    if (s.idle.load(std::memory_order_acquire)) return;
    std::unique_lock lock(s.mutex);
    for (FontWarmup* w : s.atWork)
        if (w->app_ == AppState::NotYet) w->app_ = AppState::Gone;
    s.changed.notify_all();
    s.changed.wait(lock, [&s] { return s.atWork.empty(); });
}

void FontWarmup::fillQtFontList() {
    QFontDatabase::families();
}

void FontWarmup::run() {
#ifdef QUILLORA_HAVE_FONTCONFIG
    FcInit();
#endif
    Shared& s = shared();
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [this] { return app_ != AppState::NotYet; });
    if (app_ == AppState::Ready) {
        // qtPart_ runs without the lock and must not call awaitAll(), which would wait for this
        // same warm-up.
        lock.unlock();
        qtPart_();
    } else {
        lock.unlock();
    }
    done();
}

void FontWarmup::done() {
    Shared& s = shared();
    {
        std::lock_guard lock(s.mutex);
        std::erase(s.atWork, this);
        // Pairs with the acquire in awaitAll(): whoever reads true without the lock also sees what
        // the warm-up wrote.
        if (s.atWork.empty()) s.idle.store(true, std::memory_order_release);
    }
    s.changed.notify_all();
}

}  // namespace engine
