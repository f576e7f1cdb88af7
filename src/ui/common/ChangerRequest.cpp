#include "ui/common/ChangerRequest.h"

#include "core/Navigation.h"
#include "engine/runtime/Runtime.h"

namespace ui {

namespace {

// Scene parameters are JSON; the callbacks wait here for the changer to take them.
std::optional<ChangerRequest>& pendingRequest() {
    static std::optional<ChangerRequest> r;
    return r;
}

}  // namespace

bool openChanger(ChangerRequest request) {
    if (!engine::Runtime::current().composer().isRegistered(kChangerScene)) return false;
    engine::SceneOptions o;
    o.params = {{"name", request.name}, {"value", request.value}};
    pendingRequest() = std::move(request);
    const bool ok = gotoScene(kChangerScene, o);
    pendingRequest().reset();
    return ok;
}

std::optional<ChangerRequest> takeChangerRequest() {
    std::optional<ChangerRequest> r = std::move(pendingRequest());
    pendingRequest().reset();
    return r;
}

}  // namespace ui
