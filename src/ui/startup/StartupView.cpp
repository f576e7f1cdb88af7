#include "ui/startup/StartupView.h"

#include <algorithm>
#include <cmath>

#include "config.h"
#include "core/Consts.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "core/NumberText.h"
#include "core/ShortText.h"
#include "engine/core/Log.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "engine/runtime/Runtime.h"
#include "modules/auth/AuthModule.h"
#include "modules/system/SystemManager.h"
#include "ui/common/CElements.h"
#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

using engine::log::line;

namespace {
// The cover across the screen's width, centred on the content: only the rows the screen shows
// are kept (a tall cover on a phone's screen shows about two thirds of itself).
std::shared_ptr<engine::Image> coverFor(const engine::Device& d) {
    auto cover = engine::display::newImage("new-images/qv-cover.png");
    if (!cover) return nullptr;
    // Fits the width; the height follows in proportion and may run past the screen.
    const double s = d.actualWidth / cover->width();
    const engine::Rect file = cover->sourceRect();
    // Source rows per screen unit, needed because the crop is given in rows of the file while the
    // screen is measured in content units. The file's middle row lies at `middle`, so the row at
    // height y is file.h / 2 + (y - middle) * rowsPerUnit. With 2000 rows drawn 2000 units high, a
    // content height of 1000 and a screen from 0 to 1000, rows 500 to 1500 are kept.
    const double rowsPerUnit = file.h / (cover->height() * s), middle = d.content.height / 2.0;
    const double first = std::max(0.0, file.h / 2 + (d.originY - middle) * rowsPerUnit);
    const double last =
        std::min(file.h, file.h / 2 + (d.originY + d.actualHeight - middle) * rowsPerUnit);
    // A cover that fits entirely keeps its full source. Otherwise the first row is rounded down
    // and the last one up, so that a partly visible row at either edge is not lost.
    if (last - first < file.h)
        cover->setCrop({0, std::floor(first), file.w, std::ceil(last) - std::floor(first)});
    const engine::Rect part = cover->sourceRect();
    cover->setScale(s);
    // The kept part may not be centred in the file, through rounding or an uneven screen, so its
    // distance from the file's middle is turned back into units. The picture then stays where the
    // whole cover would have been.
    cover->setPosition(d.content.width / 2.0,
                       middle + (part.y + part.h / 2 - file.h / 2) / rowsPerUnit);
    return cover;
}
}  // namespace

StartupView::StartupView(StartupController::Fetch fetch) : controller_(std::move(fetch)) {}

void StartupView::create(const engine::SceneParams&) {
    accessTitle = "Starting";  // no text of the screen names it
    const engine::Device& d = engine::Runtime::current().device();
    const double left = d.originX, top = d.originY, w = d.actualWidth, h = d.actualHeight;
    const double cx = d.content.width / 2.0;

    auto bg = engine::display::newRect(w, h);
    bg->setAnchor(0, 0);
    bg->setPosition(left, top);
    bg->setFillColor(ui::palette().screenGround);
    view()->insert(bg);

    if (auto cover = coverFor(d)) view()->insert(cover);

    auto shade = engine::display::newRect(w, h);
    shade->setAnchor(0, 0);
    shade->setPosition(left, top);
    shade->setFill(ui::toPaint(ui::CElements::getStartupPaint()));
    shade->setAlpha(0.6);
    view()->insert(shade);

    if (auto logo = engine::display::newImage("new-images/qvs_logo_light.png")) {
        logo->setScale(w * 0.7 / logo->width());
        logo->setAnchor(0.5, 0);
        logo->setPosition(cx, top + 250);
        view()->insert(logo);
    }

    spinner_ = Spinner::create();
    spinner_->group()->setPosition(cx, top + h - 300);
    view()->insert(spinner_->group());
}

void StartupView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    spinner_->startRotation();
    line("Current Version: " + std::to_string(localVersion));
    fetchGlobals();
}

void StartupView::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) spinner_->stopRotation();
}

void StartupView::fetchGlobals() {
    controller_.getGlobals([this](const nlohmann::json& r) { onGlobalsSuccess(r); },
                           [this](const nlohmann::json& e) { onGlobalsFail(e); });
}

void StartupView::onGlobalsSuccess(const nlohmann::json& record) {
    globals = record;
    if (versionAccepted(record, localVersion)) {
        keepAcceptedGlobals(record);
        onVersionMatched();
    } else {
        onVersionNotMatched();
    }
}

void StartupView::onVersionMatched() {
    line("Version " + std::to_string(localVersion) + " successfully validated!");
    AuthModule::getInstance().autoLoginUser(
        {.onLogin = &StartupView::completeAuth, .onInvalidData = &StartupView::showWelcome});
    // While the signed-in provider is fetched, the fonts of the dashboard's first texts are
    // made ready.
    if (engine::Runtime::current().composer().getSceneName("current") == kStartupScene)
        engine::display::prepareFontsSoon({ui::type().barTitle, ui::type().tileLabel});
}

void StartupView::onVersionNotMatched() {
    line("Version " + std::to_string(localVersion) + " is invalid!");
    const bool ios = engine::Runtime::current().device().platform == PLATFORM_IOS;
    const std::string store =
        ios ? config::settings().iosStorePage : config::settings().androidStorePage;
    const std::string message = ios ? "Please go to the App Store to download new update"
                                    : "Please go to the Google Play to download new update";
    // The app stays here until it is started again.
    engine::native::showAlert("Update Required", message, {"Download"},
                              [store](const engine::AlertEvent& e) {
                                  if (e.answered()) engine::native::openURL(store);
                              });
}

void StartupView::onGlobalsFail(const nlohmann::json& event) {
    // Out of reach of the service: the gate this build passed last time holds, and the phone
    // shows what it keeps.
    if (isNetworkFailure(event)) {
        if (std::optional<nlohmann::json> kept = lastAcceptedGlobals(localVersion)) {
            line("Globals unreachable; the last accepted record is used");
            globals = *kept;
            onVersionMatched();
            return;
        }
    }
    auto text = [](const nlohmann::json& v) -> std::string {
        if (v.is_string()) return v.get<std::string>();
        if (v.is_number()) return numberToText(v.get<double>());
        return v.is_null() ? "" : v.dump();
    };
    const std::string status =
        event.is_object() ? text(event.value("status", nlohmann::json())) : "";
    // A proxy or a misconfigured server may answer a whole HTML page: show what it says.
    const std::string response =
        event.is_object() ? replyGist(text(event.value("response", nlohmann::json()))) : "";
    engine::native::showAlert(
        "Network Error", "Unable to connect to server. Status: " + status + " Error: " + response,
        {"Retry"}, [this](const engine::AlertEvent&) {
            // However the alert ends, the only way on is to try again.
            fetchGlobals();
        });
}

void StartupView::completeAuth() {
    if (data_obj.is_object() && data_obj.contains("startup_link")) {
        // Taken as a copy, since the erase below destroys the stored value. Erasing before the
        // dispatch makes the link good for one use, and a link that is not a string is dropped as
        // well and leads to the dashboard.
        const auto link = data_obj["startup_link"];
        data_obj.erase("startup_link");
        if (link.is_string() && systemManager) {
            systemManager->dispatchLink(link.get<std::string>());
            // A link whose screen could not open must not leave the provider on this screen.
            if (engine::Runtime::current().composer().getSceneName("current") != kStartupScene)
                return;
        }
    }
    gotoScene(kDashboardScene);
}

void StartupView::showWelcome() {
    // Without a login the pending link is discarded, so a later login does not follow it.
    if (data_obj.is_object()) data_obj.erase("startup_link");
    gotoScene(kWelcomeScene);
}
