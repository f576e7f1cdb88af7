/*
 * Builds the profile screen once in create, then fills it at each showing from globalUserModel. A
 * showing first draws the known record if the session has a kept answer, then reloads through the
 * controller, and a successful reload is kept for the next time without a network. The callbacks
 * of a reload are bound to shown_, which begins in show and ends in hide. The address field is fed
 * separately, by the subscriptions to addresses_. Changing the radius goes out to the value
 * changer and comes back through updateUserColumn.
 */
#include "ui/profile/ProfileView.h"
#include "Services/OrdersApi.h"
#include "core/DateText.h"
#include "engine/json/Json.h"
#include "modules/session/UserSession.h"

#include "core/Globals.h"
#include "core/Navigation.h"
#include "core/NumberText.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "ui/common/AddressSelector/SelectAddressPopupView.h"
#include "ui/common/CElements.h"
#include "ui/common/ChangerRequest.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace {

// These values index the fields in the order buildFields adds them, which is the order of kRows. A
// row added or moved there needs the same change here, or showUser writes values into the wrong
// fields.
enum FieldIndex : std::size_t { kName, kEmail, kPhone, kRadius, kAddress };

struct FieldRow {
    const char* title;
    const char* hint;
    bool button;  // a value chosen with the field's button, in the choice colour
};

const FieldRow kRows[] = {
    {"Name", "Enter Your name", false},
    {"Email", "Enter Your email", false},
    {"Phone number", "Enter Your phone number", false},
    {"Service Radius", "Enter default preferences", true},
    {"Address", "Add service radius", true},
};

}  // namespace

ProfileView::ProfileView() : addresses_(ui::openAddressSelector) {}

std::string ProfileView::ratingText(double rating) {
    return toFixedHalfUp(rating, 1);
}

void ProfileView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::palette().formGround);
    // The fields come first: wireAddressField looks up the address field, which does not exist
    // until buildFields has run.
    buildFields(s.statusBarHeight + 100);
    buildBar();
    wireAddressField();
}

void ProfileView::buildBar() {
    const ui::ScreenMetrics s = ui::screen();
    // The band is only made here. It is inserted at the end of wireAddressField, after the fields
    // and the bar.
    band_ = ui::OfflineBand::create(ui::OfflineBand::bottomTop());
    bar_ = ui::topbar::create(view(), kTitle);
    back_ = ui::CElements::getBackButton([] { gotoScene(kDashboardScene); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);
    auto star = engine::display::newImage("img/star_outline.png");
    // The right edge for whatever comes next, moving left as things are placed. With screenRight
    // at 640 it starts at 610, the star is centred at 590, and the rating then ends at 560.
    // Without the star picture the rating ends at 610.
    double right = s.screenRight - 30;
    if (star) {
        ui::adjustImage(star.get(), 40, 40);
        star->setPosition(right - 20, s.statusBarHeight + 50);
        view()->insert(star);
        right -= 50;
    }
    // This text stays until showUser finds a user who has a rating.
    rating_ = engine::display::newText("5.00", ui::type().profileRating);
    rating_->setColor(ui::palette().text.barTitle);
    rating_->setAnchor(1, 0.5);
    rating_->setPosition(right, s.statusBarHeight + 50);
    view()->insert(rating_);
}

void ProfileView::buildFields(double top) {
    const ui::ScreenMetrics s = ui::screen();
    scroll_ = ui::CElements::getDefaultScrollView(s.screenLeft, top, s.screenBottom - top);
    scroll_->id = "profileScroll";
    view()->insert(scroll_);
    fields_ = FieldsContainer::create();
    fields_->setPosition(65, 20);
    for (const FieldRow& row : kRows) {
        auto field = InputField::create(row.title, false, row.button);
        field->setHint(row.hint);
        field->setValueColor(row.button ? ui::palette().text.profileChoice
                                        : ui::palette().text.profileValue);
        fields_->add(field);
    }
    field(kRadius).setOnClickAction([this] { changeRadius(); });
    field(kAddress).setOnClickAction([this] { addresses_.showAddressPopup(nullptr); });
    // Set before the update() below, so that the first layout can already size the scroll area.
    // Fields at y 20 with a height of 500 give 560, which leaves 40 free under the last one.
    fields_->setOnUpdateCallback(
        [this] { scroll_->setScrollHeight(fields_->y() + fields_->getHeight() + 40); });
    fields_->update();
    scroll_->insert(fields_);
}

void ProfileView::wireAddressField() {
    // A plain pointer, captured by the three callbacks below. The field belongs to fields_, so it
    // must not be removed or replaced while the subscription can still call them.
    InputField* address = &field(kAddress);
    // Loading, loaded and failed, in that order. Both endings allow touch again, and a null
    // address or a failure clears the value, so no earlier address stays on display as if it were
    // current.
    addresses_.subscribeFieldUpdate(
        {[address] { address->setLoading(true); },
         [address](const AddressModel* a) {
             address->allowTouch(true);
             address->setValue(a ? std::optional<std::string>(a->get_title()) : std::nullopt);
         },
         [address](const std::string& message) {
             engine::native::setActivityIndicator(false);
             address->setValue(std::nullopt);
             address->allowTouch(true);
             address->showError(message);
         }});
    addresses_.subscribePopupActions({[](const std::string& message) {
        engine::native::setActivityIndicator(false);
        engine::native::showAlert("Error", message, {"Ok"});
    }});
    view()->insert(band_);
}

void ProfileView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    // Must come before reload(), whose callbacks are bound to the showing that is current at that
    // moment. The band is emptied too, since its text may date from an earlier visit without a
    // network.
    shown_.begin();
    band_->setText("");
    // The provider as the phone last knew them shows at once, while the reload runs.
    if (session::UserSession* s = session::UserSession::current())
        if (s->answers().recall(profileKey())) showUser();
    reload();
    // Addresses are asked for with the user already known. Without one the address field is left
    // as it is.
    if (globalUserModel) addresses_.refresh(*globalUserModel);
}

void ProfileView::hide(engine::Phase phase) {
    // Ends at the start of leaving, so an answer that arrives during the transition can no longer
    // raise an alert or change the scene.
    if (phase == engine::Phase::Will) shown_.end();
}

void ProfileView::reload() {
    // An answer for an earlier showing changes nothing.
    engine::native::setActivityIndicator(true);
    // Takes the success, failure and no-network callbacks, in that order. On success the record is
    // kept only after it is shown, and only if both a session and a user exist. It is encoded from
    // the model, not from the raw reply.
    controller_.updateUser(shown_.bind([this] {
        engine::native::setActivityIndicator(false);
        showUser();
        if (session::UserSession* s = session::UserSession::current(); s && globalUserModel)
            s->answers().keep(profileKey(), engine::json::encode(globalUserModel->toRecord()));
    }),
                           shown_.bind([](const std::string& message) {
                               engine::native::setActivityIndicator(false);
                               engine::native::showAlert(
                                   "Error", message, {"Ok"},
                                   [](const engine::AlertEvent&) { gotoScene(kDashboardScene); });
                           }),
                           shown_.bind([this] {
                               engine::native::setActivityIndicator(false);
                               session::UserSession* s = session::UserSession::current();
                               // Looked up again at this point because the kept answer also
                               // carries the time it was saved, which the band needs to say how
                               // old the values are.
                               std::optional<LastKnown::Answer> kept =
                                   s ? s->answers().recall(profileKey()) : std::nullopt;
                               if (!kept) {
                                   // Nothing kept to show: as any failure.
                                   engine::native::showAlert("Error", "Connection Error", {"Ok"},
                                                             [](const engine::AlertEvent&) {
                                                                 gotoScene(kDashboardScene);
                                                             });
                                   return;
                               }
                               showUser();
                               band_->setText(ui::asOfText(kept->savedAt, wallClockNow()));
                           }));
}

std::string ProfileView::profileKey() {
    // Keeping and recalling must build the same key, so both go through here. The request has no
    // parameters, hence the empty object.
    return LastKnown::key(OrdersApi::USERME, nlohmann::json::object());
}

void ProfileView::showUser() {
    // Without a user the fields keep what they show. The values come from globalUserModel, never
    // straight from a kept answer.
    if (!globalUserModel) return;
    const UserModel& user = *globalUserModel;
    field(kName).setValue(user.getName());
    field(kEmail).setValue(user.email());
    field(kPhone).setValue(user.phone());
    field(kRadius).setValue(numberToText(user.radius()) + " miles");
    if (auto r = user.rating()) rating_->setText(ratingText(*r));
}

void ProfileView::changeRadius() {
    // The changer opens on the present radius, so there is nothing to open it with before a user
    // is known.
    if (!globalUserModel) return;
    ui::ChangerRequest r;
    r.name = "Service Radius";
    r.title = "Service Radius value";
    r.text = "Enter new value";
    r.confirm = "Service Radius Confirmation";
    r.value = globalUserModel->radius();
    r.format = "%.2f";
    r.postfix = " miles";
    r.inputType = "decimal";
    r.min_value = 5;
    r.max_value = 30;
    r.align = "right";
    // The changer runs this later, so the ticket is checked before `this` is used. The text form
    // of the value is ignored and the number is what gets sent.
    r.updateCallback = [this, shown = shown_.ticket()](double miles, const std::string&,
                                                       const AnswerGuard::Ticket& changer) {
        if (!shown.alive()) return;
        // Stays on through both the change and the reload that follows it, and is switched off in
        // the callback given to updateUserColumn.
        engine::native::setActivityIndicator(true);
        // Back to the profile only from the changer it was sent from.
        controller_.updateUserColumn("ServiceRadius", miles, [changer] {
            engine::native::setActivityIndicator(false);
            if (changer.isCurrent()) gotoScene(kProfileScene);
        });
    };
    r.discardCallback = [] { gotoScene(kProfileScene); };
    ui::openChanger(std::move(r));
}
