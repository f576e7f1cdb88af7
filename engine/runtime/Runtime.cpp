/*
 * Builds the state both runtimes share and routes input into it. Construction registers the loop
 * and the runtime as current, points picture lookup at the resource folder and sets up the display
 * tree that touches and scenes work on. Touches then go to the dispatcher stamped with the loop's
 * time, while keys and life-cycle changes go out through the system events.
 */
#include "engine/runtime/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/UsageError.h"
#include "engine/display/Image.h"
#include "engine/display/PictureStore.h"
#include "engine/transition/Transition.h"

namespace engine {

namespace {
Runtime* currentRuntime = nullptr;
}

Runtime::Runtime(const RuntimeConfig& config, bool virtualClock)
    : config_(config),
      loop_(virtualClock),
      device_(
          Device::make(config.platform, config.pixelWidth, config.pixelHeight, config.simulator)) {
    setCurrentLoop(&loop_);
    currentRuntime = this;
    display::setImageBaseDirectory(config.resourceDir);
    // An empty resourceDir stays empty, since appending to it would give "/pictures" at the file
    // system root.
    picture::store::setShippedDirectory(
        config.resourceDir.empty() ? "" : config.resourceDir + "/pictures");
    display::setImageScaleFactor(device_.imageScaleFactor());
    stage_ = Group::create();
    stage_->name = "stage";
    sceneLayer_ = Group::create();
    sceneLayer_->name = "sceneLayer";
    top_ = Group::create();
    top_->name = "top";
    stage_->insert(sceneLayer_);
    stage_->insert(top_);
    touches_ = std::make_unique<TouchDispatcher>(stage_);
    composer_ = std::make_unique<Composer>(sceneLayer_, device_, touches_.get());
    frameLog_ = frameLogAsked();
    markDisplayDirty();
}

bool Runtime::frameLogAsked() {
    const char* frameLog = std::getenv("QUILLORA_FRAME_LOG");
    return frameLog && std::strcmp(frameLog, "1") == 0;
}

// Scenes shut down first, while current() and the loop are still registered for whatever that
// runs.
Runtime::~Runtime() {
    composer_->shutdown();
    transition::cancelAll();
    stage_->removeSelf();
    if (currentRuntime == this) currentRuntime = nullptr;
    setCurrentLoop(nullptr);
}

Runtime& Runtime::current() {
    if (!currentRuntime) throw UsageError("No runtime is running");
    return *currentRuntime;
}

bool Runtime::exists() {
    return currentRuntime != nullptr;
}

void Runtime::touch(TouchPhase phase, double x, double y, int id) {
    touches_->touch(phase, x, y, id, loop_.now());
}

bool Runtime::key(const std::string& name, KeyPhase phase) {
    const bool consumed = system_.dispatchKey({name, phase});
    if (!consumed && name == "back" && phase == KeyPhase::Up) requestExit();
    return consumed;
}

void Runtime::suspend() {
    system_.dispatchSystem({LifeCycle::Suspend, ""});
}
void Runtime::resume() {
    system_.dispatchSystem({LifeCycle::Resume, ""});
}
void Runtime::openWithURL(const std::string& url) {
    system_.dispatchSystem({LifeCycle::Open, url});
}

// exitDispatched_ is set before the event goes out, so a listener calling requestExit again
// returns at once instead of recursing. exitRequested_ turns true only after the dispatch has
// returned.
void Runtime::requestExit() {
    if (exitDispatched_) return;
    exitDispatched_ = true;
    system_.dispatchSystem({LifeCycle::Exit, ""});
    exitRequested_ = true;
}

void Runtime::noteFrameDrawn() {
    ++framesDrawn_;
    if (!frameLog_) return;
    const std::string scene = composer_->getSceneName("current");
    std::printf("frame %llu %s\n", static_cast<unsigned long long>(framesDrawn_),
                scene.empty() ? "-" : scene.c_str());
    // Piped output is buffered, so without the flush a watching process would see the line late.
    std::fflush(stdout);
}

}  // namespace engine
