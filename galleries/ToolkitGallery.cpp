/*
 * Shows the app's shared buttons, fields, list and popups on one scene with three tabs. The page
 * functions each build a complete group, and the scene creates all three at once and then switches
 * between them by visibility alone, so what was typed or scrolled on a page is kept. Tab labels,
 * pages and the marker are matched by index. Most actions just write a line to the log, while a
 * tap on a list row changes the title in the top bar. Two functions at the end open popups with
 * sample data, and the scene hides its native fields while an overlay is up.
 */
#include "galleries/ToolkitGallery.h"

#include <algorithm>
#include <ctime>

#include "core/Consts.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/native/NativeField.h"
#include "engine/runtime/Runtime.h"
#include "ui/common/CElements.h"
#include "ui/common/DateTimePopupView.h"
#include "ui/common/InputPopup.h"
#include "ui/common/OneBoxPopupView.h"
#include "ui/common/OverlayHooks.h"
#include "ui/common/Paints.h"
#include "ui/common/Screen.h"
#include "ui/common/SearchField.h"
#include "ui/common/SimpleList.h"
#include "ui/common/UIBuilder.h"
#include "ui/common/topbar.h"

namespace ui {

namespace CE = CElements;
using nlohmann::json;

namespace {

// Space at the left and right of a card. The pages subtract it twice to get the same inner width
// as card(), so positions inside a card can be written as a share of that width.
constexpr double kMargin = 30;

// A white card with a heading; returns the card's group, its top-left at (left, top).
engine::GroupRef card(const engine::GroupRef& page, const std::string& heading, double top,
                      double height) {
    // The builder works from a current object: gotoParent() steps from the rectangle back to the
    // group, so the heading becomes a child of the card and its 24, 34 counts from the card's
    // corner.
    const ScreenMetrics s = screen();
    const double width = s.screenWidth - 2 * kMargin;
    UIBuilder b;
    b.setRoot(page)
        .addGroup()
        .setTag("card")
        .position(s.screenLeft + kMargin, top)
        .addRoundedRect(width, height, 18)
        .anchor(0, 0)
        .fillColorRGB(COLOR.at("WT"))
        .strokeWidth(1)
        .strokeColorRGB(COLOR.at("GY5"))
        .gotoParent()
        .addText(heading, FONT.at("B1"))
        .anchor(0, 0.5)
        .position(24, 34)
        .textColorRGB(COLOR.at("GY3"));
    return b.getObjectByTag<engine::Group>("card");
}

// x and y are the middle of the text, which lets a caption share its x with the icon above it.
void caption(const engine::GroupRef& parent, const std::string& text, double x, double y) {
    auto t = engine::display::newText(text, {"system", 20});
    const engine::Color c = hexColor(COLOR.at("GY3"));
    t->setColor(c.r, c.g, c.b, 0.9);
    t->setPosition(x, y);
    parent->insert(t);
}

// Puts a button at a centre, scaled down to fit a box when it is larger.
void place(const engine::GroupRef& parent, const engine::ObjectRef& obj, double x, double y,
           double maxW, double maxH) {
    // A factory that returns nothing leaves an empty place and the rest of the page is still
    // built.
    if (!obj) return;
    const double w = obj->contentWidth(), h = obj->contentHeight();
    // The size check avoids a division by zero and leaves an object without a size at its own
    // scale. The 1.0 means that small objects are never enlarged. A 400 by 100 button in a 320 by
    // 100 box gets the smallest of 1, 0.8 and 1, so it is drawn at 0.8.
    if (w > 0 && h > 0) obj->setScale(std::min({1.0, maxW / w, maxH / h}));
    obj->setPosition(x, y);
    parent->insert(obj);
}

void logTap(const std::string& what) {
    engine::log::line("gallery: " + what);
}

// Stacks three cards from the given top. Offsets are the heights so far plus gaps of 16: 280 + 16
// = 296 for the icons, and 296 + 300 + 16 = 612 for the labelled buttons. A change to one height
// must be carried into the offsets below it.
engine::GroupRef buttonsPage(double top) {
    auto page = engine::Group::create();
    const double inner = screen().screenWidth - 2 * kMargin;

    auto orders = card(page, "Order actions", top, 280);
    place(orders, CE::getAcceptButton([] { logTap("accept"); }), inner * 0.27, 115, 320, 100);
    place(orders, CE::getDeclineButton([] { logTap("decline"); }), inner * 0.73, 115, 320, 100);
    const double contactY = 220;
    place(orders, CE::getOrderMapButton([] { logTap("map"); }), inner * 0.19, contactY, 190, 76);
    place(orders, CE::getOrderCallButton([] { logTap("call"); }), inner * 0.5, contactY, 190, 76);
    place(orders, CE::getOrderSMSButton([] { logTap("sms"); }), inner * 0.81, contactY, 190, 76);

    auto icons = card(page, "Icons", top + 296, 300);
    const double step = inner / 7;
    // Buttons made with a null action are there for their looks. The step above is a seventh of
    // the width, so it has to change along with the number of entries here.
    const std::vector<std::pair<CE::Button, std::string>> onWhite = {
        {CE::getPlusButton(nullptr), "plus"},          {CE::getMinusButton(nullptr), "minus"},
        {CE::getEditServiceButton(nullptr), "edit"},   {CE::getEditButton(nullptr), "pencil"},
        {CE::getClientsPlusButton(nullptr), "client"}, {CE::getClientsSMSButton(nullptr), "text"},
        {CE::getClientsCallButton(nullptr), "call"},
    };
    for (std::size_t i = 0; i < onWhite.size(); ++i) {
        // Adding a half puts an icon in the middle of its column. With an inner width of 700 the
        // step is 100 and the icons are at 50, 150 and so on up to 650.
        const double x = step * (static_cast<double>(i) + 0.5);
        place(icons, onWhite[i].first, x, 100, 60, 60);
        caption(icons, onWhite[i].second, x, 146);
    }
    // White glyphs belong on the bar and the popup heads: shown on a band of the brand paint.
    UIBuilder b;
    b.setRoot(icons)
        .addRoundedRect(inner - 32, 110, 14)
        .anchor(0.5, 0)
        .position(inner / 2, 178)
        .fill(brandPaint);
    const std::vector<std::pair<CE::Button, std::string>> onBar = {
        {CE::getDeleteButton(nullptr), "delete"}, {CE::getAttachmentButton(nullptr), "attach"},
        {CE::getNotePlusButton(nullptr), "note"}, {CE::getNoteCloseButton(nullptr), "close"},
        {CE::getThinPlusButton(nullptr), "add"},  {CE::getTickButton(nullptr), "done"},
        {CE::getLogoutButton(nullptr), "logout"},
    };
    for (std::size_t i = 0; i < onBar.size(); ++i) {
        // The band is inset by 16 on both sides, so the columns are counted from its left edge and
        // over its width. An inner width of 732 gives columns of 100 and a first icon at 66.
        const double x = 16 + (inner - 32) / 7 * (static_cast<double>(i) + 0.5);
        place(icons, onBar[i].first, x, 218, 54, 54);
        // Made directly and not with caption(), whose grey is meant for the white cards.
        auto t = engine::display::newText(onBar[i].second, {"system", 20});
        t->setPosition(x, 268);
        icons->insert(t);
    }

    auto wide = card(page, "Labelled buttons", top + 612, 520);
    place(wide, CE::getRushButton(nullptr), inner * 0.22, 100, 150, 60);
    place(wide, CE::getTransferButton(nullptr), inner * 0.64, 100, 270, 80);
    place(wide, CE::getAddOrderButton("active", nullptr), inner * 0.5, 185, inner - 80, 70);
    place(wide, CE::getLoadMoreButton([] { logTap("load more"); }), inner * 0.5, 280, 400, 90);
    place(wide, CE::getStatusButton(nullptr, "Pickup Complete", [] { logTap("status"); }),
          inner * 0.5, 385, inner - 40, 90);
    auto cancel = CE::getCancelOrderButton([] { logTap("cancel"); });
    // Signed out, the site's word for an order is unknown; the gallery shows the usual one.
    if (auto label = std::dynamic_pointer_cast<engine::Text>(cancel->children().back()))
        label->setText("Cancel Order");
    // This button is placed by its left edge, so half of its width is taken off the middle. The
    // width has to be read after the label is set, because a longer or shorter text changes it.
    cancel->setPosition(inner * 0.5 - cancel->contentWidth() / 2, 475);
    wide->insert(cancel);
    return page;
}

// Builds the login panel and two cards with gaps of 20: the panel ends at 520 and the next card
// starts at 540, then 540 + 260 + 20 = 820 for the search card.
engine::GroupRef formsPage(double top) {
    auto page = engine::Group::create();
    const ScreenMetrics s = screen();
    const double inner = s.screenWidth - 2 * kMargin;

    // The login fields are light text for the dark login background.
    UIBuilder b;
    b.setRoot(page)
        .addGroup()
        .setTag("login")
        .position(s.screenLeft + kMargin, top)
        .addRoundedRect(inner, 520, 18)
        .anchor(0, 0)
        .fill(CE::getLoginGradient())
        .gotoParent()
        .addText("Sign in", FONT.at("B3"))
        .position(inner / 2, 60)
        .textColorRGB(COLOR.at("WT"));
    auto login = b.getObjectByTag<engine::Group>("login");
    auto backBtn = CE::getLoginBackButton(nullptr);
    backBtn->setScale(0.7);
    backBtn->setPosition(50, 60);
    login->insert(backBtn);
    auto email = CE::getLoginEmailField(nullptr);
    email->setPosition(inner / 2, 150);
    email->setText("guru@demo.quillora");
    auto pass = CE::getLoginPassField(nullptr);
    pass->setPosition(inner / 2, 250);
    for (double y : {185.0, 285.0}) {
        b.jumpTo(login).addRect(inner - 140, 2).position(inner / 2, y).fillColor(1, 1, 1, 0.5);
    }
    login->insert(email);
    login->insert(pass);
    auto restore = CE::getLoginRestoreButton(nullptr);
    // Keeps the right edge 40 from the panel's edge whatever the width of the text, by stepping
    // back half of that width from there.
    restore->setPosition(inner - 40 - restore->contentWidth() / 2, 330);
    login->insert(restore);
    place(login, CE::getLoginProceedButton([] { logTap("login"); }), inner / 2, 440, 330, 100);

    auto values = card(page, "Value and switch", top + 540, 260);
    place(values, CE::getMinusButton(nullptr), inner * 0.2, 115, 70, 70);
    b.jumpTo(values)
        .addRoundedRect(220, 70, 12)
        .position(inner * 0.5, 115)
        .fillColorRGB(COLOR.at("GY2"));
    // The field is inserted after the grey box at the same centre, so it lies on top of it.
    auto changer = CE::getChangerInputField();
    changer->setPosition(inner * 0.5, 115);
    changer->setText("12.50");
    values->insert(changer);
    place(values, CE::getPlusButton(nullptr), inner * 0.8, 115, 70, 70);
    b.jumpTo(values)
        .addText("Rush delivery", FONT.at("A2"))
        .anchor(0, 0.5)
        .position(24, 210)
        .textColorRGB(COLOR.at("GY3"));
    auto sw = CE::getOnOffSwitch(
        [](const engine::widget::SwitchEvent& e) { logTap(e.isOn ? "switch on" : "switch off"); });
    sw->setState(true);
    sw->setPosition(inner - 80, 210);
    values->insert(sw);

    auto search = card(page, "Search", top + 820, 150);
    auto field = SearchField::create("Search", nullptr, false);
    field->setPosition(inner / 2, 95);
    search->insert(field);
    return page;
}

// Takes the top bar because a tap on a client writes to its title, so the bar must exist before
// this page is built.
engine::GroupRef listsPage(double top, const std::shared_ptr<TopBar>& bar) {
    auto page = engine::Group::create();
    const ScreenMetrics s = screen();
    const double inner = s.screenWidth - 2 * kMargin;

    auto holder = card(page, "Recent clients", top, 620);
    auto field = SearchField::create("Search", nullptr, false);
    // Puts the field in the card's heading line at y 34, with its right edge 24 from the card's
    // edge.
    field->setPosition(inner - 24 - SearchField::kWidth / 2, 34);
    holder->insert(field);
    ListStyle style;
    style.height = 100;
    style.alternate = ListStyle::Alternate{2, {hexColor(COLOR.at("GY2")), grey(0.93)}};
    // Draws one client into an empty row. gotoRoot() returns to the row before each new element,
    // so positions count from the row's corner and not from the element before. A key that is not
    // in the item gives an empty text.
    RowModule rows{[](const engine::GroupRef& row, const json& item, RowSize size) {
        UIBuilder rb;
        rb.setRoot(row)
            .addCircle(30)
            .position(60, size.height / 2)
            .fill(brandPaint)
            .gotoRoot()
            .addText(item.value("initials", ""), FONT.at("B1"))
            .position(60, size.height / 2)
            .textColorRGB(COLOR.at("WT"))
            .gotoRoot()
            .addText(item.value("name", ""), FONT.at("A2"))
            .anchor(0, 0.5)
            .position(110, size.height / 2 - 16)
            .textColorRGB(COLOR.at("BK"))
            .trimText(size.width - 260)
            .gotoRoot()
            .addText(item.value("detail", ""), FONT.at("A0"))
            .anchor(0, 0.5)
            .position(110, size.height / 2 + 20)
            .textColorRGB(COLOR.at("GY3"))
            .gotoRoot()
            .addText(item.value("orders", ""), FONT.at("A1"))
            .anchor(1, 0.5)
            .position(size.width - 30, size.height / 2)
            .textColorRGB(COLOR.at("BE1"));
    }};
    auto list =
        SimpleList::create({24, 80, inner - 48, 510}, style, {"No clients yet", true}, rows);
    // The keys must be the ones the row function reads. Five rows of 100 take 500 of the list's
    // 510 height.
    list->setData(json::array({
        {{"initials", "AM"},
         {"name", "Ava Morales"},
         {"detail", "12 Harbor St, Apt 4"},
         {"orders", "8 orders"}},
        {{"initials", "BK"},
         {"name", "Benjamin Kowalczyk-Hartmann the Third"},
         {"detail", "Wash & fold, weekly"},
         {"orders", "21 orders"}},
        {{"initials", "CL"},
         {"name", "Chloe Lindqvist"},
         {"detail", "Dry cleaning"},
         {"orders", "3 orders"}},
        {{"initials", "DN"},
         {"name", "Daniel Nakamura"},
         {"detail", "Pickup after 6pm"},
         {"orders", "12 orders"}},
        {{"initials", "EO"},
         {"name", "Emma Okafor"},
         {"detail", "Hypoallergenic detergent"},
         {"orders", "5 orders"}},
    }));
    // The callback lives in the list, so it holds the bar weakly and does not keep it alive. When
    // the bar is gone, lock() gives null and a tap does nothing.
    std::weak_ptr<TopBar> weakBar = bar;
    list->setTouchCallback([weakBar](const json& item) {
        if (auto b = weakBar.lock()) b->top_txt->setText(item.value("name", "Toolkit"));
    });
    holder->insert(list);

    auto popups = card(page, "Popups", top + 640, 300);
    place(popups, CE::getStatusButton(nullptr, "Decline reason", openGalleryTextPopup), inner / 2,
          120, inner - 40, 100);
    place(popups, CE::getStatusButton(nullptr, "Pickup time", openGalleryDatePopup), inner / 2, 235,
          inner - 40, 100);
    return page;
}

// Owns the bar, the pages and the tab strip, and reacts to overlays through the AppScene hooks.
// create() builds everything once; after that showPage() is the one place that changes which page
// is seen.
class ToolkitGallery : public AppScene {
  public:
    void create(const engine::SceneParams& params) override {
        const ScreenMetrics s = screen();
        UIBuilder b;
        b.setRoot(view())
            .addRect(s.screenWidth, s.screenHeight)
            .anchor(0, 0)
            .position(s.screenLeft, s.screenTop)
            .fillColorRGB(COLOR.at("GY5"));
        bar_ = topbar::create(view(), "Toolkit");
        view()->insert(CE::getBackButton([] { logTap("back"); }));

        const double tabsTop = s.statusBarHeight + 100;
        // The tab strip is 80 high, so the pages start 20 below it.
        const double contentTop = tabsTop + 100;
        // The order must match the names below, as the tab index picks the page. listsPage() uses
        // bar_, which is why the bar is created first.
        pages_ = {buttonsPage(contentTop), formsPage(contentTop), listsPage(contentTop, bar_)};
        for (auto& p : pages_) view()->insert(p);

        const std::vector<std::string> names = {"Buttons", "Forms", "Lists"};
        const double tabW = s.screenWidth / 3;
        b.jumpTo(view())
            .addRect(s.screenWidth, 80)
            .anchor(0, 0)
            .position(s.screenLeft, tabsTop)
            .fillColorRGB(COLOR.at("WT"));
        for (std::size_t i = 0; i < names.size(); ++i) {
            const double cx = s.screenLeft + tabW * (static_cast<double>(i) + 0.5);
            // jumpTo() goes back to the scene's view before each element, so a rectangle does not
            // end up inside a label. toTable() collects the labels in tab order for showPage().
            // The almost invisible rectangle takes the tap over the whole tab and not just on the
            // word.
            b.jumpTo(view())
                .addText(names[i], FONT.at("A2"))
                .position(cx, tabsTop + 40)
                .toTable(&tabLabels_)
                .jumpTo(view())
                .addRect(tabW, 80)
                .anchor(0.5, 0)
                .position(cx, tabsTop)
                .alpha(0.01)
                .onTap([this, i] { showPage(i); });
        }
        marker_ = engine::display::newRect(tabW - 60, 6);
        marker_->setFill(brandFill());
        marker_->setY(tabsTop + 77);
        view()->insert(marker_);
        // Comes last because showPage() uses the pages, the labels and the marker. Without a
        // "page" parameter the first tab opens.
        showPage(params.value("page", 0));
    }

    // Switches in the Will phase, before the page is seen. The contains() check matters when the
    // scene is shown again without a page: the default of 0 would otherwise throw the user back to
    // the first tab.
    void show(engine::Phase phase, const engine::SceneParams& params) override {
        if (phase == engine::Phase::Will && params.contains("page"))
            showPage(params.value("page", 0));
    }

    // Native fields float above everything, the popup included: hidden while it is up.
    void onOverlayShown() override {
        // Fields that are already hidden are left out of the list. If they were added, closing the
        // popup would bring up fields that were not showing before it opened.
        for (auto* f : engine::native::liveFields())
            if (f->isShown()) {
                f->setVisible(false);
                hiddenFields_.push_back(std::static_pointer_cast<engine::NativeField>(f->ref()));
            }
    }
    void onOverlayHidden() override {
        // Restores just the fields hidden above. A field destroyed in the meantime gives null from
        // lock() and is passed over, and the list is then emptied for the next overlay.
        for (auto& w : hiddenFields_)
            if (auto f = w.lock()) f->setVisible(true);
        hiddenFields_.clear();
    }

  private:
    // Needs at least one page and a label for each page. An index past the end falls back to the
    // last page, so 7 gives 2, and so does -1, which turns into a huge number as an unsigned
    // index.
    void showPage(std::size_t index) {
        index = std::min(index, pages_.size() - 1);
        const ScreenMetrics s = screen();
        const double tabW = s.screenWidth / 3;
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            pages_[i]->setVisible(i == index);
            // The plain cast holds because tabLabels_ is filled from addText() alone.
            auto t = std::static_pointer_cast<engine::Text>(tabLabels_[i]);
            const engine::Color c = i == index ? brandFill().color1 : hexColor(COLOR.at("GY3"));
            t->setColor(c.r, c.g, c.b, c.a);
        }
        // The marker's x is its centre, so it goes to the middle of the tab: with a width of 750,
        // index 1 gives 250 * 1.5 = 375 from the left edge.
        marker_->setX(s.screenLeft + tabW * (static_cast<double>(index) + 0.5));
    }

    std::shared_ptr<TopBar> bar_;
    std::vector<engine::GroupRef> pages_;
    std::vector<engine::ObjectRef> tabLabels_;
    std::shared_ptr<engine::RectShape> marker_;
    // Weak references, so that a field on this list can still be destroyed while the overlay is
    // up.
    std::vector<std::weak_ptr<engine::NativeField>> hiddenFields_;
};

}  // namespace

// Registers the input popup along with the gallery scene, ahead of any call to the popup functions
// below.
void registerToolkitGallery(engine::Composer& composer) {
    registerInputPopup(composer);
    composer.registerScene(kToolkitGalleryScene, [] { return std::make_unique<ToolkitGallery>(); });
}

// Opens the one box popup with a title and a hint. The answer must arrive as a json string, since
// get<std::string>() throws on another type.
void openGalleryTextPopup() {
    showPopup({OneBoxPopupView::create,
               {{"title", "Breifly describe decline reason:"}, {"hint", "type here"}},
               {{"onComplete", [](const json& t) { logTap("reason " + t.get<std::string>()); }},
                {"onHide", [](const json&) { logTap("reason popup hidden"); }}},
               std::nullopt});
}

// Gives the popup the present time in seconds as the start and a selected time 86400 seconds
// later, which is one day.
void openGalleryDatePopup() {
    const auto now = static_cast<double>(std::time(nullptr));
    showPopup({DateTimePopupView::create,
               {{"title", "Pickup Time"},
                {"stime", now},
                {"time", now + 86400},
                {"limit", {{"days", {{"from", -3}}}}}},
               {{"onComplete",
                 [](const json& t) {
                     // The cast drops the fraction before printing. std::to_string() on the double
                     // itself would add six decimals, as in 1000.000000.
                     logTap("time " + std::to_string(static_cast<long long>(t.get<double>())));
                 }}},
               std::nullopt});
}

}  // namespace ui
