/*
 * Builds the address form and converts between its inputs and a JSON record. create lays out the
 * card, head and fields; fill loads a record and keeps its id, and record reads the inputs back
 * with that id. The tick runs save, which hands the record to the save action only if problemOf
 * finds nothing, and the delete button asks before calling the delete action. The field table
 * drives layout, loading and reading alike, by index.
 */
#include "ui/addressInput/AddressView.h"

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/native/Alerts.h"
#include "ui/common/CElements.h"
#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace addressInput {

using nlohmann::json;

namespace {

// The fields start 150 below the card's top and their five rows take 550, which centres the switch
// at 750, inside the 850 card.
constexpr double kCardHeight = 850, kHeadHeight = 120, kRowStep = 110;

struct AddressFieldText {
    const char* label;
    const char* placeholder;
    const char* keyboard;
    const char* returnKey;
    const char* key;  // in the record
};

// The order is fixed by more than looks: buildFields treats indexes 4 and 5 as the shared row, and
// fill and record pair each entry with the field of the same index.
const AddressFieldText kFields[] = {
    {"Address name (optional)", "Home Address", "default", "next", "name"},
    {"Street Address", "1111 Home Rd.", "default", "next", "address"},
    {"Unit/Apt/Building", "APT #4", "default", "next", "address2"},
    {"City", "Columbus", "default", "done", "city"},
    {"State", "OH", "default", "done", "state"},
    {"Zipcode", "43210", "number", "done", "zipcode"},
};

// Inner spaces stay: " 12 Elm St " becomes "12 Elm St". Text of blanks alone becomes empty, so
// problemOf sees it as missing.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// A zip code stored as the integer 43210 reads as "43210". Null, absent and other types, fractions
// and booleans included, read as empty, as does a record that is not an object.
std::string textOf(const json& record, const char* key) {
    auto it = record.is_object() ? record.find(key) : record.end();
    if (it == record.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return "";
}

// Characters, not bytes: "ÖH" is two.
std::size_t characters(const std::string& s) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped. "ÖH" is the bytes C3 96 48;
    // 96 is a continuation, which leaves two.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// Make the view here and not through the constructor alone: build creates the members that the
// other methods use unchecked, and askDelete's weak_from_this needs a shared_ptr owner.
std::shared_ptr<AddressView> AddressView::create(SaveAction save, DeleteAction remove) {
    auto v = std::make_shared<AddressView>(std::move(save), std::move(remove));
    v->build();
    return v;
}

AddressView::AddressView(SaveAction save, DeleteAction remove)
    : saveAction_(std::move(save)), deleteAction_(std::move(remove)) {
    name = "AddressView";
}

void AddressView::build() {
    const ui::ScreenMetrics s = ui::screen();
    const double width = s.screenWidth - 60;
    const double top = s.screenTop + 200;
    auto card = engine::display::newRoundedRect(width, kCardHeight, 20);
    card->setAnchor(0.5, 0);
    card->setPosition(s.centerX, top);
    card->setFillColor(ui::palette().popupCard);
    card->name = "addressCard";
    // A tap on the card drops the keyboard and goes no further.
    card->addTapListener([](const engine::TapEvent&) {
        engine::native::setKeyboardFocus(nullptr);
        return true;
    });
    card->addTouchListener([](const engine::TouchEvent&) { return true; });
    card->accessRole = engine::AccessRole::None;
    insert(card);
    buildHead(top, width);
    buildFields(top + kHeadHeight + 30);
}

void AddressView::buildHead(double top, double width) {
    const ui::ScreenMetrics s = ui::screen();
    auto clip = engine::display::newContainer(width, kHeadHeight);
    clip->setAnchor(0.5, 0);
    clip->setPosition(s.centerX, top);
    // The head is 40 taller than the container that clips it, more than its corner radius of 20,
    // so the lower round corners are cut off and the bottom edge is straight.
    auto head = engine::display::newRoundedRect(width, kHeadHeight + 40, 20);
    head->setAnchor(0.5, 0);
    head->setFill(ui::brandFill());
    clip->insert(head);
    insert(clip);

    auto title = engine::display::newText("Pickup/Dropoff Address", ui::type().addressFormTitle);
    title->setColor(ui::palette().text.popupTitle);
    title->setPosition(s.centerX, top + kHeadHeight / 2);
    insert(title);

    tick_ = ui::CElements::getTickButton([this] { save(); });
    // Scaled before it is placed, because the position is worked out from contentWidth to leave 30
    // between the button and the card's edge.
    tick_->setScale(0.6);
    tick_->setPosition(s.centerX + width / 2 - 30 - tick_->contentWidth() / 2,
                       top + kHeadHeight / 2);
    insert(tick_);
    delete_ = ui::CElements::getDeleteButton([this] { askDelete(); });
    delete_->setScale(0.6);
    delete_->setPosition(s.centerX - width / 2 + 30 + delete_->contentWidth() / 2,
                         top + kHeadHeight / 2);
    insert(delete_);
}

void AddressView::buildFields(double top) {
    const ui::ScreenMetrics s = ui::screen();
    const double fullWidth = s.screenWidth - 140;
    const double left = s.centerX - fullWidth / 2;
    const double halfWidth = fullWidth / 2 - 20;
    const ui::Palette& p = ui::palette();
    const ui::TypeScale& t = ui::type();
    double y = top;
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const AddressFieldText& texts = kFields[i];
        // State and zip code share the last row.
        const bool half = i >= 4;
        // On a screen 640 wide fullWidth is 500 and halfWidth 230: the state runs from left to
        // left + 230 and the zip code from left + 270 to left + 500, with a gap of 40.
        const double x = i == 5 ? left + fullWidth / 2 + 20 : left;
        const double w = half ? halfWidth : fullWidth;
        auto label = engine::display::newText(texts.label, t.addressFieldLabel);
        label->setColor(p.text.addressFieldLabel);
        label->setAnchor(0, 0);
        label->setPosition(x, y);
        insert(label);
        // The field begins 30 below its label and ends at y + 78, just above the line at y + 82.
        auto field = engine::native::newTextField(x, y + 30, w, 48);
        field->setAnchor(0, 0);
        field->fontSize = t.addressField.size;
        field->placeholder = texts.placeholder;
        field->inputType = texts.keyboard;
        field->returnKey = texts.returnKey;
        field->hasBackground = false;
        field->textColor = p.field.addressField.text;
        field->placeholderColor = p.field.addressField.placeholder;
        insert(field);
        if (auto line = engine::display::newImage("images/line.png")) {
            line->setAnchor(0, 0);
            line->setPosition(x, y + 82);
            // Stretches the image to the field's width; the lower bound of 1 avoids dividing by a
            // zero width.
            line->setScale(w / std::max(1.0, line->width()), 1);
            insert(line);
        }
        fields_.push_back(field);
        // The state leaves y alone so that the zip code lands on the same row; after the zip code
        // y stands at the switch's row.
        if (i != 4) y += kRowStep;
    }
    // Submitting moves on to the next field; the zip code's key drops the keyboard.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // A second loop, since each field needs the one after it to exist. The raw pointer stays
        // good while fields_ holds the field, and null for the last one clears the focus.
        engine::NativeField* next = i + 1 < fields_.size() ? fields_[i + 1].get() : nullptr;
        fields_[i]->addInputListener([next](const engine::InputEvent& e) {
            if (e.phase == engine::InputPhase::Submitted) engine::native::setKeyboardFocus(next);
        });
    }

    auto label = engine::display::newText("Default Address", t.defaultAddress);
    label->setColor(p.text.defaultAddress);
    label->setAnchor(0, 0.5);
    label->setPosition(left, y + 50);
    insert(label);
    // No change callback is needed: record reads the state when the form is saved.
    switch_ = ui::CElements::getOnOffSwitch(nullptr);
    switch_->accessName = "Default Address";
    switch_->setScale(1.8);
    switch_->setPosition(left + fullWidth - 90, y + 50);
    insert(switch_);
}

// Call fill first when the record changes; this only sets visibility and leaves the inputs as they
// were.
void AddressView::show(bool canDelete) {
    delete_->setVisible(canDelete);
    setFieldsVisible(true);
}

void AddressView::setFieldsVisible(bool visible) {
    for (auto& f : fields_) f->setVisible(visible);
}

void AddressView::fill(const json& record) {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(textOf(record, kFields[i].key));
    // Reset to null when the record has no id, so that one from an earlier fill is not sent with a
    // new address.
    id_ = record.is_object() && record.contains("id") ? record["id"] : json();
    // Only a JSON true turns the switch on; the number 1 or the text "true" leaves it off.
    const bool isDefault =
        record.is_object() && record.contains("is_default") && record["is_default"] == true;
    switch_->setState(isDefault);
}

// Every text goes out as a string, even a zip code that came in as a number.
json AddressView::record() const {
    json r = json::object();
    for (std::size_t i = 0; i < fields_.size(); ++i)
        r[kFields[i].key] = trimmed(fields_[i]->text());
    if (!id_.is_null()) r["id"] = id_;
    r["is_default"] = switch_->isOn();
    return r;
}

// Missing text is reported before a wrong state, one problem at a time. Nothing is trimmed here,
// so it relies on record having done that; unit and name may be empty.
std::optional<std::string> AddressView::problemOf(const json& record) {
    for (const char* key : {"address", "city", "zipcode"})
        if (textOf(record, key).empty()) return kMissingText;
    if (characters(textOf(record, "state")) != 2) return kStateText;
    return std::nullopt;
}

void AddressView::save() {
    engine::native::setKeyboardFocus(nullptr);
    // Read once, so the record that was checked is exactly the one handed on.
    const json r = record();
    if (auto problem = problemOf(r)) {
        engine::native::showAlert("Warning", *problem, {"Okay"});
        return;
    }
    if (saveAction_) saveAction_(r);
}

void AddressView::askDelete() {
    engine::native::setKeyboardFocus(nullptr);
    // The answer comes later, when the view may be gone; a weak pointer neither keeps it alive nor
    // leaves the callback with a dead one.
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    engine::native::showAlert("Warning", "Are you sure want to delete this address?", {"No", "Yes"},
                              [weak](const engine::AlertEvent& e) {
                                  auto self = std::static_pointer_cast<AddressView>(weak.lock());
                                  // Buttons count from 1, so 2 is "Yes"; any other answer changes
                                  // nothing.
                                  if (!self || !e.pressed(2)) return;
                                  if (self->deleteAction_) self->deleteAction_();
                              });
}

}  // namespace addressInput
