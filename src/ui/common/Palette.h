#pragma once

// The app's colours, each named for what it is for, and the button styles made of them. Every
// screen takes its colours from palette() and its fonts from the type scale (TypeScale.h); no
// other file of src/ui writes a colour (scripts/check-styles).
//
// A Palette as constructed is the app's own look. highContrastPalette() is the same with every
// text raised to at least 4.5:1 against what it is drawn on (the high_contrast setting);
// textsOnGrounds() names each text colour's ground, for the contrast test.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Consts.h"
#include "engine/display/Paint.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"
#include "engine/widget/TableView.h"
#include "ui/common/Paints.h"

namespace ui {

inline constexpr engine::Color kWhite = grey(1), kBlack = grey(0);
// A label button's: it draws its label only.
inline const engine::widget::PaintPair kNoFill{engine::Paint::none(), engine::Paint::none()};

// A gradient's two colours (its direction is the drawing's).
struct Gradient {
    engine::Color color1, color2;
};

// A native field's colours: its text, and its placeholder (unset: the text's colour faded as
// the platform fades it, 45% headless).
struct FieldColors {
    engine::Color text;
    std::optional<engine::Color> placeholder;
};

// A labelled button: its fill and its label's colour at rest and pressed, and the label's font.
struct ButtonStyle {
    engine::widget::PaintPair fill;
    engine::widget::ColorPair label;
    engine::FontSpec font;
};

struct Palette {
    // What screens, bands, rows and cards are filled with.
    engine::Color screenGround = hex(0xEAEAEA);  // most screens
    engine::Color listGround = grey(0.95);       // the order lists and web pages
    engine::Color formGround = kWhite;           // profile, add order, the value changer
    engine::Color availabilityGround = hex(0xF2F2F2);
    engine::Color popupCard = kWhite;
    engine::Color popupBackdrop = kBlack;  // dimmed by the popup host
    // The brand gradient of the top bars, tabs, popup heads and chosen rows: core's brandPaint
    // record, which usePalette sets.
    nlohmann::json brand = defaultBrandPaint();
    // The sign-in screens: the cover picture over underCover, the veil over both.
    engine::Color underCover = kWhite;
    engine::Color underWelcomeCover = hex(0x4864EF);
    Gradient loginVeil{hex(0x0078A2), hex(0x004286)};  // drawn "up"
    double veilOpacity = 0.8;
    Gradient startupVeil{hex(0x0082A2, 0.85), hex(0x004286)};
    engine::Color welcomeBand = hex(0x282828, 0.7);  // behind the welcome pages' texts
    engine::Color welcomeFeatureRule = grey(1, 0.5);
    engine::Color startupRing = grey(1, 0.9);
    // Rows and lists.
    engine::widget::RowColor listRow{kWhite, grey(0.95)};
    engine::Color listLine = grey(0.75);
    engine::widget::RowColor orderRow{grey(0.95), {0.84, 0.91, 0.99, 1}};
    engine::widget::RowColor clearRow{grey(1, 0), grey(1, 0)};  // the list's ground shows
    engine::widget::RowColor tutorialRow{kWhite, {0.86, 0.92, 1, 1}};
    engine::Color tutorialLine = grey(0.8);
    engine::Color noTutorials = grey(0.96);
    engine::Color addressRow = hex(0xF7F7F7);
    engine::Color profileGap = hex(0xF7F7F7);
    engine::Color rowRule = grey(0.85);  // under the order screens' rows, add order's values
    engine::Color ticketRule = grey(0.8);
    engine::Color outboxRule = hex(0xE0E0E0);
    engine::Color clear = grey(1, 0);
    // Bands, boxes and marks.
    engine::Color tabUnderline = kWhite;
    engine::Color searchBox = kWhite;
    engine::Color searchBoxEdge = grey(0.85);
    engine::Color newOrderHead = hex(0x3A3A3C);
    engine::Color orderHead = hex(0x484848);
    engine::Color statusBand = hex(0xEAEAEA);  // under the progress tab's status name
    engine::Color priceBox = kWhite;
    engine::Color priceBoxEdge = hex(0xC8C8C8);
    engine::Color balanceBox = kWhite;
    engine::Color photoWell = grey(0.92);
    engine::Color uploadTrack = grey(0.85);
    engine::Color uploadBar = hex(0x0080FF);
    engine::Color changerLine = grey(0.6);
    engine::Color offlineBand = hex(0x37474F, 0.94);
    engine::Color sessionNotice = hex(0x0B5CAD, 0.97);
    engine::Color debugShade = grey(0, 0.8);
    engine::Color tileBadge = kWhite;
    engine::Color requiredPill = hex(0xE53935);
    engine::Color tutorialDone = hex(0x1A7FD9);
    engine::Color tutorialOpen = hex(0xBBBBBB);
    engine::Color slotOn = hex(0x0DB1EE);
    engine::Color slotOff = kWhite;
    engine::Color slotOffEdge = hex(0xBBBBBB);
    engine::Color stripBand = hex(0x484848);
    engine::Color stripRing = hex(0x0DB0ED);
    engine::Color spinnerOnLight = hex(0x006D99);
    engine::Color mapStandIn = {0, 0.5, 0.5, 1};
    // The date strip's days other than the chosen one.
    double otherDaysOpacity = 0.6;

    // Every colour a text is drawn in; the status and client colours paint their bars too.
    // Only colours: the contrast test counts them by the struct's size.
    struct Texts {
        // On the brand gradient: the top bars (the profile's rating too), tabs, popup heads,
        // the date strip, the chosen reason and address.
        engine::Color barTitle = kWhite;
        engine::Color tabLabel = kWhite;
        engine::Color popupTitle = kWhite;
        engine::Color dateStrip = kWhite;
        engine::Color reasonMarked = kWhite;
        engine::Color addressChosen = kWhite;
        // Sign-in, password reset and welcome, over the veil.
        engine::Color loginLabel = grey(1, 0.7);
        engine::Color loginError = kWhite;
        engine::Color resetTitle = grey(1, 0.9);
        engine::Color resetQuestion = grey(1, 0.6);
        engine::Color welcomePageText = kWhite;
        engine::Color welcomeReady = grey(0.9, 0.6);
        // Order statuses, by number 1 to 7 (5 and 6 are finished).
        engine::Color waitingForPickup = hex(0xAAAAAA);
        engine::Color pickupComplete = hex(0x0F80FF);
        engine::Color inProgress = hex(0x591FC7);
        engine::Color outForDelivery = hex(0xFC37D0);
        engine::Color finished = hex(0x18B238);
        engine::Color cancelled = hex(0xFB004F);
        // The provider's order rows (my orders, all orders), on the order box.
        engine::Color orderRowName = kBlack;
        engine::Color orderRowCaption = grey(0.55);  // the order word and number
        engine::Color orderRowWindowLabel = kBlack;  // "Pick-up:", "Delivery:"
        engine::Color orderRowWindow = grey(0.6);    // the window after its label
        engine::Color orderRowWindowAlone = hex(0x555555);
        // The new orders' rows, on the order box.
        engine::Color newOrderRowLead = hex(0x0080FF);  // the duration or the pickup word
        engine::Color newOrderRowWindow = hex(0x444444);
        engine::Color newOrderRowDeclined = hex(0xD0021B);
        // Hints of empty lists.
        engine::Color listHint = grey(0.7);
        engine::Color noAddresses = grey(0.8);
        engine::Color noTutorialsText = grey(0.65);
        // Popups: reasons, instructions, the hour wheel, addresses, the outbox.
        engine::Color reason = hex(0x727272);
        engine::Color declineInstruction = grey(0.35);
        engine::Color cancelInstruction = hex(0x484848);
        engine::Color hourWheel = grey(0.4);
        engine::Color addressName = kBlack;
        engine::Color addressLine = hex(0x666666);
        engine::Color addressFieldLabel = hex(0x1D1D1C, 0.5);
        engine::Color defaultAddress = hex(0x1D1D1C, 0.8);
        engine::Color outboxNote = hex(0x666666);  // where, the state, "nothing waits"
        engine::Color outboxChange = grey(0.1);
        engine::Color outboxRefused = hex(0xD32F2F);
        // The buttons of native alerts, on their white card.
        engine::Color alertButton = hex(0x0077FF);
        // Bands over a screen: offline, session notices, the developer's page.
        engine::Color offlineBandText = kWhite;
        engine::Color sessionNoticeText = kWhite;
        engine::Color debugLine = kWhite;
        // Dashboard tiles.
        engine::Color tileLabel = kWhite;
        engine::Color tileCount = hex(0x033A9A);
        // The order screens' rows (a title at the left, its value at the right).
        engine::Color rowTitle = kBlack;
        engine::Color rowValue = hex(0x444444);
        // The new-order screen: its head band and the site's services.
        engine::Color newOrderName = kWhite;
        engine::Color newOrderCommercial = grey(0.8);
        engine::Color newOrderAddress = kWhite;
        engine::Color serviceRate = grey(0.5);
        engine::Color servicesEmpty = grey(0.6);
        engine::Color servicesError = hex(0xBA2746);
        // The order screen: its head band, notes and photos, progress.
        engine::Color orderHeadName = kWhite;
        engine::Color orderHeadWindow = hex(0xC5C5C5);
        engine::Color note = hex(0x444444);
        engine::Color noteDate = hex(0xBEBEBE);
        engine::Color waitingToSend = hex(0xB26A00);  // a note, photo, step or item not yet sent
        engine::Color notRated = hex(0x666666);
        engine::Color uploadProgress = hex(0x444444);
        engine::Color uploadFailed = hex(0xBA261A);  // the bar too
        engine::Color statusName = grey(0.3);
        engine::Color cancelOrder = hex(0xBA261A);
        // The ticket.
        engine::Color priceHeading = grey(0.45);
        engine::Color price = grey(0.15);
        engine::Color rushLine = grey(0.25);
        engine::Color tipLine = grey(0.25);
        engine::Color noServices = grey(0.3);
        engine::Color noServicesHint = grey(0.45);
        engine::Color waitingChange = {0.7, 0.42, 0, 1};
        engine::Color ticketService = kBlack;
        engine::Color ticketDetail = grey(0.45);
        engine::Color ticketPay = hex(0x2E9E4F);
        // The value changer.
        engine::Color changerTitle = grey(0.1);
        engine::Color changerLabel = grey(0.3);
        engine::Color changerDescription = grey(0.35);
        engine::Color changerUnit = grey(0.2, 0.5);  // before and after the field
        // The wallet.
        engine::Color balanceCaption = hex(0x999999);
        engine::Color availableBalance = hex(0x0DB0ED);
        engine::Color pendingBalance = hex(0x888888);
        engine::Color transactionDescription = kBlack;
        engine::Color transactionLine = hex(0x888888);
        engine::Color earning = hex(0x333333);
        engine::Color deduction = {1, 0, 0, 1};
        // Clients (active and inactive paint the row's bar too) and adding an order.
        engine::Color clientName = kBlack;
        engine::Color clientDetail = hex(0x8A8A8A);
        engine::Color activeClient = hex(0x5DCA60);
        engine::Color inactiveClient = hex(0xDA4E5F);
        engine::Color addOrderTitle = hex(0x555555);
        engine::Color addOrderPlaceholder = hex(0xBFBFBF);
        engine::Color addOrderValue = hex(0x2E79F6);
        // The training guide.
        engine::Color guideIntro = grey(0.25);
        engine::Color tutorialTitle = kBlack;
        engine::Color tutorialDescription = grey(0.5);
        engine::Color requiredPillText = kWhite;
        // The profile.
        engine::Color profileFieldTitle = kBlack;
        engine::Color requiredStar = {1, 0, 0, 1};
        engine::Color profileValue = hex(0x666666);
        engine::Color profileChoice = hex(0x0077FF);  // a value chosen with the field's button
        engine::Color profileFieldHint = hex(0xCCCCCC);
        engine::Color profileFieldLoading = hex(0x666666);
        engine::Color profileFieldError = hex(0xEC3F5C);
        // Availability.
        engine::Color slotOnText = kWhite;
        engine::Color slotOffText = hex(0x777777);
        engine::Color stripCentre = kWhite;
        engine::Color stripLabel = hex(0xA0A0A0);
        engine::Color availabilityDate = grey(0.2);
    } text;

    // Native fields.
    struct Fields {
        FieldColors loginField{grey(0.9), std::nullopt};
        FieldColors searchField{kBlack, std::nullopt};
        FieldColors changerField{grey(0.2), std::nullopt};
        FieldColors popupBox{grey(0, 0.8), std::nullopt};  // one-box popups
        FieldColors noteBox{kBlack, std::nullopt};
        FieldColors addressField{grey(0.2), std::nullopt};
    } field;

    // Labelled buttons.
    struct Buttons {
        ButtonStyle loadMore{
            {engine::Paint::solid(hex(0x0080FF)), engine::Paint::solid(hex(0x0080FF, 0.9))},
            {kWhite, grey(0.9)},
            {"system", 37}};
        // Its fill at rest is the brand gradient's first colour as the button is made.
        ButtonStyle statusStep{{engine::Paint::none(), engine::Paint::solid(hex(0x005F86, 0.9))},
                               {kWhite, grey(0.9)},
                               {"system", 40}};
        ButtonStyle uploadAction{
            {engine::Paint::solid(hex(0x0080FF)), engine::Paint::solid(hex(0x0080FF, 0.8))},
            {kWhite, grey(0.9)},
            {"system", 28}};
        // Label buttons: a label only.
        ButtonStyle forgotPassword{kNoFill, {kWhite, grey(0, 0.5)}, {"system", 28}};
        ButtonStyle outboxDiscard{kNoFill, {hex(0x0077FF), hex(0x0077FF, 0.5)}, {"system", 30}};
        ButtonStyle welcomeDemo{kNoFill, {kWhite, grey(1, 0.5)}, {"system", 28}};
        ButtonStyle resetSignUp{kNoFill, {kWhite, grey(1, 0.5)}, {"system", 28}};
        // The welcome pages' white buttons.
        ButtonStyle welcomeLearnMore{
            {engine::Paint::solid(kWhite), engine::Paint::solid(grey(0.9))},
            {hex(0x005F86), hex(0x005F86)},
            {"system", fontSize + 10.0}};
        ButtonStyle welcomeWebSite{{engine::Paint::solid(kWhite), engine::Paint::solid(grey(0.9))},
                                   {hex(0x005F86), hex(0x005F86)},
                                   {"system-bold", static_cast<double>(fontSize)}};
    } button;
};

// The palette in use: the standard one until usePalette.
const Palette& palette();
// Makes p the palette in use, its brand gradient core's brandPaint and its alert button colour
// the engine's. Screens built after it take its colours.
void usePalette(const Palette& p);

// The standard palette with every text at least 4.5:1 against its ground.
Palette highContrastPalette();

// A text colour and every colour it may be drawn on (a gradient's, a veil over what lies
// under it), each already opaque.
struct TextOnGround {
    std::string name;
    engine::Color text;
    std::vector<engine::Color> grounds;
};
// Every text colour of p (each member of Texts, each field's text and placeholder, each
// button's label at rest and pressed) on its grounds.
std::vector<TextOnGround> textsOnGrounds(const Palette& p);
inline constexpr std::size_t kTextColours = sizeof(Palette::Texts) / sizeof(engine::Color);
inline constexpr std::size_t kFields = sizeof(Palette::Fields) / sizeof(FieldColors);
inline constexpr std::size_t kButtons = sizeof(Palette::Buttons) / sizeof(ButtonStyle);

}  // namespace ui
