/*
 * Shows saved addresses as a list with one chosen row, and hands the results to the callbacks of
 * the request. Each show fills the list and preselects a row; a tap moves the choice, and the tick
 * reports it and hides the popup. Adding and editing go through the entry overlay, which takes
 * this popup's place, so the callbacks given to it hold copies and never refer to the view.
 */
#include "ui/common/AddressSelector/SelectAddressPopupView.h"

#include "engine/core/Engine.h"
#include "engine/display/Text.h"
#include "ui/common/AddressSelector/AddressEntry.h"
#include "ui/common/CElements.h"
#include "ui/common/InputPopup.h"
#include "ui/common/Palette.h"
#include "ui/common/PopupPanel.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui {

namespace {

// The entry overlay replaces this popup, whose view is then destroyed: open it as a later
// event, never from inside the tap that is still running on the view.
void openEntryLater(AddressEntryRequest request) {
    // Shared so that the queued closure can be copied while the request itself exists once.
    // Opening moves the request out, so the closure is good for a single run.
    auto shared = std::make_shared<AddressEntryRequest>(std::move(request));
    auto open = [shared] { openAddressEntry(std::move(*shared)); };
    // Without an event loop there is nothing to defer to, and the overlay opens at once.
    if (engine::hasLoop())
        engine::loop().post(open);
    else
        open();
}

}  // namespace

std::shared_ptr<SelectAddressPopupView> SelectAddressPopupView::create(
    AddressSelectorRequest request, const PopupActions& actions) {
    auto v = std::make_shared<SelectAddressPopupView>(std::move(request), actions);
    v->build();
    return v;
}

SelectAddressPopupView::SelectAddressPopupView(AddressSelectorRequest request, PopupActions actions)
    : PopupView(std::move(actions), {}), request_(std::move(request)) {
    name = "SelectAddressPopupView";
}

void SelectAddressPopupView::build() {
    const ScreenMetrics s = screen();
    panelWidth_ = s.screenWidth - 130;
    auto* self = this;
    PopupPanel panel = buildPopupPanel(panelWidth_, kHeight, kHead, "Select an Address", false,
                                       kHead / 2, [self] { self->tick(); });
    const double centreY = s.screenTop + s.screenHeight / 3;
    panel.group->setPosition(s.centerX, centreY);
    insert(panel.group);

    auto plusButton = CElements::getThinPlusButton([self] { self->plus(); });
    plusButton->setScale(0.6);
    // Positions are measured from the panel's centre: this puts the button's left edge 30 inside
    // the panel and its centre halfway down the head.
    plusButton->setPosition(-panelWidth_ / 2 + 30 + plusButton->contentWidth() / 2,
                            -kHeight / 2 + kHead / 2);
    panel.group->insert(plusButton);

    engine::widget::ScrollViewOptions o;
    // The list takes the whole panel below the head.
    o.left = -panelWidth_ / 2;
    o.top = -kHeight / 2 + kHead;
    o.width = panelWidth_;
    o.height = kHeight - kHead;
    o.horizontalScrollDisabled = true;
    o.hideBackground = true;
    scroll_ = engine::widget::newScrollView(o);
    panel.group->insert(scroll_);
}

void SelectAddressPopupView::onShow() {
    fill();
    setVisible(true);
}

void SelectAddressPopupView::fill() {
    // Rows of an earlier show leave the tree before the list is dropped, and the choice is reset
    // because it points at one of them.
    for (auto& r : rows_) r->removeSelf();
    rows_.clear();
    selected_ = nullptr;
    const double rowWidth = screen().screenWidth - 160;
    double y = 10;
    for (const AddressModel& address : request_.addresses) {
        auto row = AddressItem::create(address, rowWidth);
        // The panel is the screen less 130 and a row the screen less 160, which leaves 15 on
        // either side.
        row->setPosition((panelWidth_ - rowWidth) / 2, y);
        AddressItem* raw = row.get();
        row->addTapListener([this, raw](const engine::TapEvent&) {
            selectRow(raw);
            return true;
        });
        row->setEditAction([this](AddressItem& r) { edit(r); });
        scroll_->insert(row);
        rows_.push_back(row);
        // Rows differ in height, so each starts 15 below the end of the one before: the first at
        // 10, and after a row 100 high the next at 125. The same value is the scroll height,
        // leaving that gap under the last row.
        y = row->y() + row->getHeight() + 15;
        scroll_->setScrollHeight(y);
    }
    if (rows_.empty()) {
        auto hint = engine::display::newText("No addresses found", type().listHint);
        hint->setColor(palette().text.noAddresses);
        hint->setPosition(panelWidth_ / 2, 75);
        scroll_->insert(hint);
        return;
    }
    // The index counts from 1, and anything out of range falls back to the first row. With three
    // addresses, 2 picks the second, while 0 or 4 picks the first.
    const int index = request_.index;
    selectRow(index >= 1 && index <= static_cast<int>(rows_.size())
                  ? rows_[static_cast<std::size_t>(index - 1)].get()
                  : rows_.front().get());
}

void SelectAddressPopupView::selectRow(AddressItem* row) {
    // Clearing every row first keeps at most one chosen, whichever was chosen before.
    for (auto& r : rows_) r->diselect();
    selected_ = row;
    if (row) row->select();
}

void SelectAddressPopupView::tick() {
    // With an empty list nothing is chosen, so the tick does nothing and the popup stays open.
    if (!selected_) return;
    // The address and the callback are copied before anything runs, so neither depends on the row
    // or the request during the call.
    const AddressModel chosen = selected_->model();
    auto onSelect = request_.onSelect;
    auto keep = ref();  // hide removes the view from the tree
    if (onSelect) onSelect(chosen);
    hide();
}

void SelectAddressPopupView::plus() {
    AddressEntryRequest entry;
    // Copied out of the request, as the view may be gone by the time the overlay answers.
    auto onAdd = request_.onAdd;
    entry.callback = [onAdd](const nlohmann::json& record, CloseAction close) {
        if (onAdd) onAdd(AddressModel(record), std::move(close));
        // True leaves the closing to onAdd, which receives the close action and can hold the
        // overlay open until its own work is done.
        return true;
    };
    openEntryLater(std::move(entry));
}

void SelectAddressPopupView::edit(const AddressItem& row) {
    AddressEntryRequest entry;
    const AddressModel address = row.model();
    // The raw record goes along so that the overlay starts from the saved values; its presence is
    // what makes this an edit rather than a new address.
    entry.currentAddress = address.get_raw();
    auto onUpdate = request_.onUpdate;
    auto onDelete = request_.onDelete;
    entry.callback = [onUpdate](const nlohmann::json& record, CloseAction close) {
        if (onUpdate) onUpdate(AddressModel(record), std::move(close));
        return true;
    };
    // Deleting acts on the address as it was when the edit button was tapped, not on what has been
    // typed since.
    entry.deleteCallback = [onDelete, address](CloseAction close) {
        if (onDelete) onDelete(address, std::move(close));
    };
    openEntryLater(std::move(entry));
}

void openAddressSelector(AddressSelectorRequest request) {
    PopupRequest popup;
    // The factory keeps the request and gives each view it makes a copy, so running it again would
    // still find the addresses and callbacks intact.
    auto shared = std::make_shared<AddressSelectorRequest>(std::move(request));
    popup.viewClass = [shared](const nlohmann::json&, const PopupActions& actions,
                               const PopupCallbacks&) -> std::shared_ptr<PopupView> {
        return SelectAddressPopupView::create(*shared, actions);
    };
    showPopup(std::move(popup));
}

}  // namespace ui
