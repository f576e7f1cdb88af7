/*
 * Runs the provider's dashboard: a scrolling grid of permitted tiles under a bar with the
 * provider's name. tiles_ is the model, new-order count included, and layoutTiles rebuilds the
 * grid from it whenever the count is set. Showing opens the guard, then asks for tutorials and new
 * orders; hiding closes it and drops the new-orders listener. Holding the bar starts a frame check
 * that can lead to the debug page, and endPress is the one place that stops it.
 */
#include "ui/dashboard/DashboardView.h"

#include "Services/OrdersApi.h"
#include "core/Consts.h"
#include "core/Globals.h"
#include "core/NumberText.h"
#include "core/ScreenMetrics.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/native/Alerts.h"
#include "engine/runtime/Runtime.h"
#include "models/UserModel.h"
#include "models/UserRules.h"
#include "modules/auth/AuthModule.h"
#include "modules/session/UserSession.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"
#include "ui/dashboard/DashButton.h"

using nlohmann::json;

namespace {

// The pointer leads into record, so it is good only while record lives unchanged. Null stands for
// a record that is not an object, a missing key or a value that is not an array.
const json* listMember(const json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it != record.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

// Names are built from the site's own words, so "Job" for ORDER gives "All Jobs", "New Job" and
// "My Jobs". Row order is grid order, and the last column is the tag that both the permission
// check and the new-orders count look up.
std::vector<DashboardView::Tile> DashboardView::tileTable() {
    const std::string order = getLanguageText("ORDER");
    const std::string client = getLanguageText("CLIENT");
    return {
        {"allOrders", "All " + order + "s", kAllOrdersScene, "All_Orders_ui"},
        {"neworder", "New " + order, kNewOrdersScene, "New_Orders_ui"},
        {"orders", "My " + order + "s", kMyOrdersScene, "My_Orders_ui"},
        {"clients", client + "s", kClientsScene, "Recent_Clients_ui"},
        {"availability", "Availability", kAvailabilityScene, "Availability_ui"},
        {"wallet", "Wallet", kWalletScene, "Wallet_ui"},
        {"profile", "Profile", kProfileScene, "Profile_ui"},
        {"supplies", "Supplies", "supplies", "Supplies_ui"},
        {"help", "Help", "support", "Support_ui"},
    };
}

void DashboardView::create(const engine::SceneParams&) {
    // Comes first because the layout below reads the screen edges.
    refreshScreenMetrics();
    const double statusBar = engine::Runtime::current().device().statusBarHeight;
    tiles_ = tileTable();

    ui::addScreenBackground(view(), ui::palette().screenGround);

    bar_ = ui::topbar::create(view());
    // Must match the height topbar::create gives the bar, or the scroll view would overlap it or
    // leave a gap. onBarTouch measures slides from it too.
    barBottom_ = statusBar + 100;
    bar_->addTouchListener([this](const engine::TouchEvent& e) { return onBarTouch(e); });
    bar_->accessRole = engine::AccessRole::None;  // only the developers' long press

    auto logout = ui::CElements::getLogoutButton([this] { confirmLogout(); });
    view()->insert(logout);

    scroll_ =
        ui::CElements::getDefaultScrollView(screenLeft, barBottom_, screenBottom - barBottom_);
    scroll_->id = "dashboardScroll";
    view()->insert(scroll_);

    // Needs the scroll view made above, which it fills without checking.
    layoutTiles();
    band_ = ui::OutboxBand::create(ui::OfflineBand::bottomTop());
    view()->insert(band_);
}

void DashboardView::layoutTiles() {
    // Tiles cannot change their count, so the old ones are taken off and new ones made; otherwise
    // each call would add another grid on top.
    for (auto& t : shown_) t->removeSelf();
    shown_.clear();
    // Nothing to scroll until a tile says how far.
    scroll_->setScrollHeight(0);

    // The centre line in the scroll view's content coordinates.
    const double centre = centerX - screenLeft;
    int i = 0;
    for (const Tile& row : tiles_) {
        if (!isUIAllowed(row.tag)) continue;
        // Counts only the permitted tiles, so a hidden one leaves no gap.
        ++i;
        // The tap handler keeps its own copy of the scene name and does not depend on the table
        // row.
        const std::string scene = row.scene;
        auto tile = DashButton::create(scroll_, row.image, row.name, row.counter,
                                       [scene] { gotoScene(scene); });
        const double w = tile->width(), h = tile->height();
        // Two columns, odd tiles on the left, with a gap of 20 between columns and rows. For i = 3
        // and a tile of 290 by 260: r = 1, x = centre - 155 and y = 280 + 140 + 18 = 438.
        const int r = (i - 1) / 2;
        const double x = (i % 2 == 1) ? centre - (w / 2 + 10) : centre + (w / 2 + 10);
        const double y = r * (h + 20) + (h + 20) / 2 + 18;
        tile->setPosition(x, y);
        scroll_->insert(tile);
        shown_.push_back(tile);
        // Each tile overwrites the last value, leaving the bottom of the final row plus 20: 438 +
        // 130 + 20 = 588 in the example.
        scroll_->setScrollHeight(y + h / 2 + 20);
    }
}

void DashboardView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    // Begun before the requests, because their callbacks are bound to it.
    guard_.begin();
    requestTutorials();
    if (globalUserModel)
        bar_->top_txt->setText(globalUserModel->firstname().value_or("") + " " +
                               globalUserModel->lastname().value_or(""));
    band_->attach();
    requestNewOrders();
}

void DashboardView::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        guard_.end();
        band_->detach();
        session::UserSession* s = session::UserSession::current();
        // Listener numbers belong to one session's watch. Comparing serials keeps a number from an
        // earlier session from being used on the current one.
        if (s && s->serial() == watchSession_) s->newOrders().removeListener(watchListener_);
        // Zero means not listening, which lets the next showing add its listener again.
        watchListener_ = watchSession_ = 0;
        return;
    }
    endPress();
}

// The frame listener captures this view, so it must not outlive it.
void DashboardView::destroy() {
    endPress();
}

// Can be called with no press under way, and so serves every way a hold can end. The loop is
// checked for because it may already be gone.
void DashboardView::endPress() {
    pressTime_.reset();
    if (frameCheck_ && engine::hasLoop()) engine::loop().removeFrameListener(frameCheck_);
    frameCheck_ = 0;
}

// With a session, the count arrives through its watch, now and on later looks. Without one, a
// single request is sent and its reply counted. With no user, nothing is asked and the old count
// stays.
void DashboardView::requestNewOrders() {
    if (!globalUserModel) return;
    // The session's watch keeps the count; the showing asks it to look now.
    if (session::UserSession* s = session::UserSession::current()) {
        // Added once per showing; a repeated call only asks for a new look.
        if (!watchListener_) {
            watchSession_ = s->serial();
            watchListener_ = s->newOrders().addListener([this](const NewOrdersWatch::Look& look) {
                setNewOrdersCount(static_cast<long>(look.batch->size()));
            });
        }
        s->newOrders().lookNow();
        return;
    }
    // A user without a location sends JSON null in its place.
    const auto location = globalUserModel->location_id();
    OrdersApi::init()
        .getNewOrders(location ? json(*location) : json())
        .subscribe(guard_.bind([this](const ApiResponse& reply) { onNewOrders(reply.envelope); }),
                   [](const std::string& message) {
                       engine::log::line("New orders count failed: " + message);
                   });
}

void DashboardView::onNewOrders(const json& envelope) {
    const json* list = listMember(envelope, "result");
    // A reply without a list counts as 0, which takes the badge away.
    setNewOrdersCount(list ? static_cast<long>(list->size()) : 0);
}

void DashboardView::setNewOrdersCount(long count) {
    for (Tile& t : tiles_)
        if (t.tag == "New_Orders_ui") t.counter = count;
    layoutTiles();
}

void DashboardView::requestTutorials() {
    if (!globalUserModel) return;
    // A failed request skips the guide.
    // An answer that arrives after the provider has left the dashboard does not pull them
    // back; the next showing asks again.
    guide_.getTutorials(*globalUserModel, guard_.bind([this](std::vector<TutorialModel> tutorials) {
        onTutorials(tutorials);
    }),
                        nullptr);
}

void DashboardView::onTutorials(const std::vector<TutorialModel>& tutorials) {
    if (DEBUG.TUTORIALS_PASSED) return;
    if (!holdsAtGuide(tutorials)) return;
    engine::SceneOptions options;
    options.params = {{"show_logout_btn", true}};
    gotoScene(kGuideScene, options);
}

void DashboardView::confirmLogout() {
    engine::native::showAlert("Confirm Logout", "Would you like to logout?", {"Yes", "No"},
                              guard_.whileAlive([this](const engine::AlertEvent& e) {
                                  // Buttons are numbered from 1 in the order given, so 1 is Yes
                                  // here.
                                  if (!e.pressed(1)) return;
                                  session::UserSession* s = session::UserSession::current();
                                  // Counted before logging out, while the session can still be
                                  // asked; no session counts as nothing unsent.
                                  const std::size_t unsent =
                                      s ? s->outbox().changes().size() + s->outbox().drafts() : 0;
                                  // Leaves the handler, so the logout below is skipped and the
                                  // second question decides.
                                  if (unsent > 0) return askAboutUnsent(unsent);
                                  AuthModule::getInstance().logoutUser();
                                  gotoScene(kWelcomeScene);
                              }));
}

void DashboardView::askAboutUnsent(std::size_t unsent) {
    const std::string what = unsent == 1
                                 ? "1 change or note of yours is"
                                 : std::to_string(unsent) + " changes or notes of yours are";
    engine::native::showAlert(
        kUnsentTitle,
        what +
            " not sent yet. Send later keeps them on this phone for your next sign-in; "
            "Discard removes them.",
        {"Send later", "Discard", "Cancel"}, [](const engine::AlertEvent& e) {
            // Dismissing the alert or choosing Cancel keeps the user signed in. Send later skips
            // the discard and goes straight to the logout.
            if (!e.answered() || e.index == 3) return;
            // Looked up again because the session may have changed while the alert was open.
            session::UserSession* s = session::UserSession::current();
            // Has to come before logoutUser, while the session found above is still the one signed
            // in.
            if (e.index == 2 && s) s->outbox().discardAll();
            AuthModule::getInstance().logoutUser();
            gotoScene(kWelcomeScene);
        });
}

bool DashboardView::onBarTouch(const engine::TouchEvent& e) {
    auto& touches = engine::Runtime::current().touches();
    if (e.phase == engine::TouchPhase::Began) {
        // Taken from the loop's clock because checkGesture subtracts it from the frame time.
        pressTime_ = engine::loop().now();
        // Frames are watched only while the bar is held.
        if (!frameCheck_)
            frameCheck_ =
                engine::loop().addFrameListener([this](double now) { checkGesture(now); });
        // Focus keeps the touch coming to the bar after the finger leaves it, so the slide and the
        // release are both seen.
        touches.setFocus(bar_.get(), e.id);
        return true;
    }
    if (e.phase == engine::TouchPhase::Moved) {
        // Only a slide downwards past the limit cancels. The touch keeps its focus until it is
        // lifted, but with no press time it can no longer open the alert.
        if (e.y > barBottom_ + kGestureSlideLimit) endPress();
        return true;
    }
    // Lifted or lost.
    endPress();
    touches.setFocus(nullptr, e.id);
    return true;
}

// Runs on each frame while the bar is held, since a still finger sends no touch events that could
// measure the time.
void DashboardView::checkGesture(double now) {
    if (!pressTime_ || now - *pressTime_ <= kGestureMs) return;
    // Stops the check before the alert opens; otherwise the next frame would open another.
    endPress();
    engine::native::showAlert("Debug", "Display debug info?", {"No", "Yes"},
                              guard_.bind([this](const engine::AlertEvent& e) {
                                  // The order is No, Yes here, so Yes is 2, unlike in the logout
                                  // question.
                                  if (e.pressed(2)) showDebugInfo();
                              }));
}

void DashboardView::showDebugInfo() {
    // Closing by tap leaves debugLayer_ set, so a layer may be held that is already off the
    // screen.
    if (debugLayer_ && !debugLayer_->isRemoved()) debugLayer_->removeSelf();
    const engine::Device& d = engine::Runtime::current().device();
    // The origin is negative where the screen reaches past the content area: a content width of
    // 640 with an origin of -20 gives 680.
    const double width = d.content.width - 2 * d.originX;
    const double height = d.content.height - 2 * d.originY;
    const std::pair<const char*, double> lines[] = {
        {"centerX", d.content.width / 2.0},
        {"centerY", d.content.height / 2.0},
        {"screenLeft", d.originX},
        {"screenWidth", width},
        {"screenRight", d.originX + width},
        {"screenTop", d.originY},
        {"screenHeight", height},
        {"screenBottom", d.originY + height},
        {"actualContentWidth", d.actualWidth},
        {"actualContentHeight", d.actualHeight},
    };

    debugLayer_ = engine::Group::create();
    debugLayer_->name = "debugInfo";
    auto shade = engine::display::newRect(d.actualWidth, d.actualHeight);
    shade->setAnchor(0, 0);
    shade->setPosition(d.originX, d.originY);
    shade->setFillColor(ui::palette().debugShade);
    debugLayer_->insert(shade);
    double y = 350;
    for (const auto& [name, value] : lines) {
        auto text = engine::display::newText(std::string(name) + " (" + numberToText(value) + ")",
                                             ui::type().debugLine);
        text->setColor(ui::palette().text.debugLine);
        text->setPosition(d.content.width / 2.0, y);
        debugLayer_->insert(text);
        y += 50;
    }
    // A plain pointer, because a shared one held by the layer's own listener would keep the layer
    // alive for good.
    engine::DisplayObject* layer = debugLayer_.get();
    // Any tap closes it; touches never reach the dashboard below.
    debugLayer_->addTouchListener([](const engine::TouchEvent&) { return true; });
    debugLayer_->accessRole = engine::AccessRole::None;  // a developer's page
    debugLayer_->addTapListener([layer](const engine::TapEvent&) {
        layer->removeSelf();
        return true;
    });
    view()->insert(debugLayer_);
}
