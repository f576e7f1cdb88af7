/*
 * Holds the one palette in use, lists which grounds each text colour is drawn on, and builds the
 * high-contrast palette. usePalette copies a palette into the shared object and passes two of its
 * colours on to brandPaint and the native alerts, which don't read the palette themselves.
 * textsOnGrounds works on whatever palette it is given, in use or not: it blends veils, bands and
 * button fills down to plain colours and returns one row per text state. highContrastPalette
 * starts from a standard palette and replaces colours; its result has no effect until it is handed
 * to usePalette.
 */
#include "ui/common/Palette.h"

#include "engine/native/Alerts.h"
#include "ui/common/Contrast.h"

namespace ui {

namespace {

Palette& current() {
    // Built on the first call, not at program start, so it doesn't depend on the order in which
    // other files' globals are initialised.
    static Palette p;
    return p;
}

// The gradient's colours at five points from color1 to color2, as the drawing blends them.
std::vector<engine::Color> along(const engine::Color& from, const engine::Color& to) {
    std::vector<engine::Color> out;
    // Both ends are among the samples: a component going from 0.1 to 0.5 gives 0.1, 0.2, 0.3, 0.4
    // and 0.5. The middle ones matter because a blend of two hues can be darker than either end.
    for (int i = 0; i <= 4; ++i) {
        const double t = i / 4.0;
        auto mix = [t](double a, double b) { return a + (b - a) * t; };
        out.push_back({mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)});
    }
    return out;
}

// Lays each top colour over each ground, so the result has tops times belows entries: five veil
// colours over one cover colour give five. The opacity multiplies the alpha a top already has.
std::vector<engine::Color> overAll(const std::vector<engine::Color>& tops, double opacity,
                                   const std::vector<engine::Color>& belows) {
    std::vector<engine::Color> out;
    // A copy, so that scaling the alpha leaves the caller's colour alone.
    for (engine::Color top : tops) {
        top.a *= opacity;
        for (const engine::Color& below : belows) out.push_back(over(top, below));
    }
    return out;
}

// Leaves the alpha out; toColor reads a three-number list as opaque. hex(0x0050B0) becomes about
// [0, 0.314, 0.690].
nlohmann::json componentList(const engine::Color& c) {
    return nlohmann::json::array({c.r, c.g, c.b});
}

// The order box picture of the order, client and transaction rows is white.
const std::vector<engine::Color> kOrderBox = {kWhite};

}  // namespace

// The reference is to the shared object itself, which usePalette overwrites in place. A caller
// that keeps it sees the new colours; one that must keep the old ones needs a copy.
const Palette& palette() {
    return current();
}

void usePalette(const Palette& p) {
    // p is copied, so a temporary such as highContrastPalette()'s result may be passed.
    current() = p;
    // brandFill() reads this record at each call, so paints made from now on follow p, while those
    // already made keep their colours.
    brandPaint = p.brand;
    engine::native::setAlertButtonColor(p.text.alertButton);
}

std::vector<TextOnGround> textsOnGrounds(const Palette& p) {
    const Palette::Texts& t = p.text;
    // Taken from p and not from the brandFill() function, which this local hides: that one reads
    // the global record, and p need not be the palette in use.
    const engine::Paint brandFill = toPaint(p.brand);
    const std::vector<engine::Color> brand = along(brandFill.color1, brandFill.color2);
    // The cover picture can be as light as what lies under it.
    const std::vector<engine::Color> veil =
        overAll(along(p.loginVeil.color1, p.loginVeil.color2), p.veilOpacity, {p.underCover});
    // The band keeps its own alpha (0.7 in the standard palette), so the veil shows through it and
    // each of the veil's five colours gives a ground of its own.
    const std::vector<engine::Color> welcomeBand = overAll({p.welcomeBand}, 1, veil);
    const std::vector<engine::Color> screen = {p.screenGround}, card = {p.popupCard},
                                     form = {p.formGround}, listRow = {p.listRow.normal};
    // The other days are the strip's colour faded: white at 0.6 in the standard palette. The row's
    // text therefore stays translucent, while its grounds are opaque.
    engine::Color otherDay = t.dateStrip;
    otherDay.a *= p.otherDaysOpacity;

    // One row for each member of Texts. A colour added there needs a row here too: kTextColours
    // grows with the struct by itself, but the compiler does not notice a missing row. A text that
    // can lie on several colours lists them all, as listHint does.
    std::vector<TextOnGround> rows = {
        {"barTitle", t.barTitle, brand},
        {"tabLabel", t.tabLabel, brand},
        {"popupTitle", t.popupTitle, brand},
        {"dateStrip (other days)", otherDay, brand},
        {"reasonMarked", t.reasonMarked, brand},
        {"addressChosen", t.addressChosen, brand},
        {"loginLabel", t.loginLabel, veil},
        {"loginError", t.loginError, veil},
        {"resetTitle", t.resetTitle, veil},
        {"resetQuestion", t.resetQuestion, veil},
        {"welcomePageText", t.welcomePageText, welcomeBand},
        {"welcomeReady", t.welcomeReady, welcomeBand},
        {"waitingForPickup", t.waitingForPickup, kOrderBox},
        {"pickupComplete", t.pickupComplete, kOrderBox},
        {"inProgress", t.inProgress, kOrderBox},
        {"outForDelivery", t.outForDelivery, kOrderBox},
        {"finished", t.finished, kOrderBox},
        {"cancelled", t.cancelled, kOrderBox},
        {"orderRowName", t.orderRowName, kOrderBox},
        {"orderRowCaption", t.orderRowCaption, kOrderBox},
        {"orderRowWindowLabel", t.orderRowWindowLabel, kOrderBox},
        {"orderRowWindow", t.orderRowWindow, kOrderBox},
        {"orderRowWindowAlone", t.orderRowWindowAlone, kOrderBox},
        {"newOrderRowLead", t.newOrderRowLead, kOrderBox},
        {"newOrderRowWindow", t.newOrderRowWindow, kOrderBox},
        {"newOrderRowDeclined", t.newOrderRowDeclined, kOrderBox},
        // The new orders' hint fills the list in the order rows' colour.
        {"listHint", t.listHint, {p.listRow.normal, p.orderRow.normal}},
        {"noAddresses", t.noAddresses, card},
        {"noTutorialsText", t.noTutorialsText, {p.noTutorials}},
        {"reason", t.reason, listRow},
        {"declineInstruction", t.declineInstruction, card},
        {"cancelInstruction", t.cancelInstruction, card},
        {"hourWheel", t.hourWheel, card},
        {"addressName", t.addressName, {p.addressRow}},
        {"addressLine", t.addressLine, {p.addressRow}},
        {"addressFieldLabel", t.addressFieldLabel, card},
        {"defaultAddress", t.defaultAddress, card},
        {"outboxNote", t.outboxNote, card},
        {"outboxChange", t.outboxChange, card},
        {"outboxRefused", t.outboxRefused, card},
        {"alertButton", t.alertButton, {kWhite}},
        // The bands lie over a screen: as light as a white one.
        {"offlineBandText", t.offlineBandText, {over(p.offlineBand, kWhite)}},
        {"sessionNoticeText", t.sessionNoticeText, {over(p.sessionNotice, kWhite)}},
        {"debugLine", t.debugLine, {over(p.debugShade, p.screenGround)}},
        // The tile's picture is clear under the label: the tile's brand fill shows.
        {"tileLabel", t.tileLabel, brand},
        {"tileCount", t.tileCount, {p.tileBadge}},
        {"rowTitle", t.rowTitle, screen},
        {"rowValue", t.rowValue, screen},
        {"newOrderName", t.newOrderName, {p.newOrderHead}},
        {"newOrderCommercial", t.newOrderCommercial, {p.newOrderHead}},
        {"newOrderAddress", t.newOrderAddress, {p.newOrderHead}},
        {"serviceRate", t.serviceRate, screen},
        {"servicesEmpty", t.servicesEmpty, screen},
        {"servicesError", t.servicesError, screen},
        {"orderHeadName", t.orderHeadName, {p.orderHead}},
        {"orderHeadWindow", t.orderHeadWindow, {p.orderHead}},
        {"note", t.note, screen},
        {"noteDate", t.noteDate, screen},
        {"waitingToSend", t.waitingToSend, screen},
        {"notRated", t.notRated, screen},
        {"uploadProgress", t.uploadProgress, screen},
        {"uploadFailed", t.uploadFailed, screen},
        {"statusName", t.statusName, {p.statusBand}},
        {"cancelOrder", t.cancelOrder, screen},
        {"priceHeading", t.priceHeading, {p.priceBox}},
        {"price", t.price, {p.priceBox}},
        {"rushLine", t.rushLine, screen},
        {"tipLine", t.tipLine, screen},
        {"noServices", t.noServices, screen},
        {"noServicesHint", t.noServicesHint, screen},
        {"waitingChange", t.waitingChange, screen},
        {"ticketService", t.ticketService, screen},
        {"ticketDetail", t.ticketDetail, screen},
        {"ticketPay", t.ticketPay, screen},
        {"changerTitle", t.changerTitle, form},
        {"changerLabel", t.changerLabel, form},
        {"changerDescription", t.changerDescription, form},
        {"changerUnit", t.changerUnit, form},
        {"balanceCaption", t.balanceCaption, {p.balanceBox}},
        {"availableBalance", t.availableBalance, {p.balanceBox}},
        {"pendingBalance", t.pendingBalance, {p.balanceBox}},
        {"transactionDescription", t.transactionDescription, kOrderBox},
        {"transactionLine", t.transactionLine, kOrderBox},
        {"earning", t.earning, kOrderBox},
        {"deduction", t.deduction, kOrderBox},
        {"clientName", t.clientName, kOrderBox},
        {"clientDetail", t.clientDetail, kOrderBox},
        {"activeClient", t.activeClient, kOrderBox},
        {"inactiveClient", t.inactiveClient, kOrderBox},
        {"addOrderTitle", t.addOrderTitle, form},
        {"addOrderPlaceholder", t.addOrderPlaceholder, form},
        {"addOrderValue", t.addOrderValue, form},
        {"guideIntro", t.guideIntro, {p.tutorialRow.normal}},
        {"tutorialTitle", t.tutorialTitle, {p.tutorialRow.normal}},
        {"tutorialDescription", t.tutorialDescription, {p.tutorialRow.normal}},
        {"requiredPillText", t.requiredPillText, {p.requiredPill}},
        {"profileFieldTitle", t.profileFieldTitle, form},
        {"requiredStar", t.requiredStar, form},
        {"profileValue", t.profileValue, form},
        {"profileChoice", t.profileChoice, form},
        {"profileFieldHint", t.profileFieldHint, form},
        {"profileFieldLoading", t.profileFieldLoading, form},
        {"profileFieldError", t.profileFieldError, form},
        {"slotOnText", t.slotOnText, {p.slotOn}},
        {"slotOffText", t.slotOffText, {p.slotOff}},
        {"stripCentre", t.stripCentre, {p.stripBand}},
        {"stripLabel", t.stripLabel, {p.stripBand}},
        {"availabilityDate", t.availabilityDate, {p.availabilityGround}},
    };

    // Fields: the text, and the placeholder (the text at 45% unless it has its own).
    const Palette::Fields& f = p.field;
    // Each entry points into p, which outlives the table, and carries the grounds its field lies
    // on. A new member of Fields needs an entry here, as kFields follows the struct's size.
    const std::pair<const char*, std::pair<const FieldColors*, std::vector<engine::Color>>>
        fields[] = {
            {"loginField", {&f.loginField, veil}},
            {"searchField", {&f.searchField, {p.searchBox}}},
            {"changerField", {&f.changerField, form}},
            {"popupBox", {&f.popupBox, card}},
            {"noteBox", {&f.noteBox, card}},
            {"addressField", {&f.addressField, card}},
        };
    for (const auto& [name, field] : fields) {
        const auto& [colours, grounds] = field;
        // The fade multiplies the alpha the text already has: the standard popupBox text at 0.8
        // gives a placeholder at 0.36. It is used only where the palette sets no placeholder.
        engine::Color faded = colours->text;
        faded.a *= 0.45;
        rows.push_back({std::string(name) + " text", colours->text, grounds});
        rows.push_back(
            {std::string(name) + " placeholder", colours->placeholder.value_or(faded), grounds});
    }

    // Buttons: the label at rest on the fill at rest, pressed on the fill pressed. A label
    // button has no fill: what it is drawn on.
    const Palette::Buttons& b = p.button;
    // With no paint, what shows is the colour underneath, passed in as atRest. Otherwise the fill
    // is sampled at five points like the brand gradient.
    auto fillOf = [](const engine::Paint& paint, const engine::Color& atRest) {
        return paint.kind == engine::Paint::Kind::None ? std::vector<engine::Color>{atRest}
                                                       : along(paint.color1, paint.color2);
    };
    // Ties a style to its printed name and to the colours beneath it, which a ButtonStyle doesn't
    // know. The style is a pointer into p, so it can be compared by address below.
    struct Labelled {
        const char* name;
        const ButtonStyle* style;
        std::vector<engine::Color> under;  // what the button lies on
    };
    // As with the fields, a button added to Buttons needs an entry here to be covered.
    const Labelled buttons[] = {
        {"loadMore", &b.loadMore, {p.orderRow.normal}},
        {"statusStep", &b.statusStep, screen},
        {"uploadAction", &b.uploadAction, screen},
        {"forgotPassword", &b.forgotPassword, veil},
        {"outboxDiscard", &b.outboxDiscard, card},
        {"welcomeDemo", &b.welcomeDemo, welcomeBand},
        {"resetSignUp", &b.resetSignUp, veil},
        {"welcomeLearnMore", &b.welcomeLearnMore, welcomeBand},
        {"welcomeWebSite", &b.welcomeWebSite, welcomeBand},
    };
    for (const Labelled& l : buttons) {
        // A copy, since the status step's fill is replaced below and p must stay as it is.
        engine::widget::PaintPair fill = l.style->fill;
        // The status step's fill at rest is the brand's first colour.
        if (l.style == &b.statusStep) fill.normal = engine::Paint::solid(brandFill.color1);
        // Fills may be translucent, such as loadMore's pressed one at 0.9, so every fill colour is
        // laid over every colour under the button to get opaque grounds. For welcomeLearnMore that
        // is five samples over five band colours, 25 grounds.
        auto on = [&](const engine::Paint& paint) {
            std::vector<engine::Color> out;
            for (const engine::Color& u : l.under)
                for (const engine::Color& c : fillOf(paint, u)) out.push_back(over(c, u));
            return out;
        };
        // Asked after the status step's fill has been put in. Its style has no fill at rest, so
        // asked earlier it would count as a label button and both its labels would be set against
        // the screen.
        const bool filled = fill.normal.kind != engine::Paint::Kind::None;
        rows.push_back({std::string(l.name) + " label", l.style->label.normal,
                        filled ? on(fill.normal) : l.under});
        // The pressed label goes with the pressed fill only. A label button has the same grounds
        // in both states, so only its label colour changes.
        rows.push_back({std::string(l.name) + " label pressed", l.style->label.over,
                        filled ? on(fill.over) : l.under});
    }
    // The rows number kTextColours plus two for each of the kFields fields and two for each of the
    // kButtons buttons.
    return rows;
}

Palette highContrastPalette() {
    // Starts from the standard palette and not the one in use, so the result is the same whatever
    // was set before. Colours not named below keep their standard values.
    Palette p;
    Palette::Texts& t = p.text;
    // Darker grounds under white texts: the brand gradient, the sign-in veil (opaque: the cover
    // picture gives way), the chosen slot, the required pill.
    p.brand = gradientRecord(componentList(hex(0x0050B0)), componentList(hex(0x006A80)), 300);
    p.loginVeil = {hex(0x004D6B), hex(0x002B59)};
    // With both gradient colours at alpha 1 as well, nothing of underCover is left in the veil's
    // grounds.
    p.veilOpacity = 1;
    p.slotOn = hex(0x0070A0);
    p.requiredPill = hex(0xC62828);
    // Raised from 0.6: the less the date text fades, the less of the brand gradient mixes into it.
    p.otherDaysOpacity = 0.85;
    // White, not faded, over the veil.
    t.loginLabel = t.resetTitle = t.resetQuestion = kWhite;
    // The alpha left out defaults to 1, where the standard colour is the same grey at 0.6.
    t.welcomeReady = grey(0.9);
    // One grey for the lighter texts on light grounds: 5.3:1 on white, 4.5:1 on #EAEAEA takes
    // the darker.
    const engine::Color secondary = hex(0x6B6B6B), secondaryOnGrey = grey(0.38);
    // The texts set to secondary here and on the next line all have white grounds. Moving one of
    // them to a grey ground calls for secondaryOnGrey instead.
    t.waitingForPickup = t.balanceCaption = t.pendingBalance = t.transactionLine = secondary;
    t.clientDetail = t.addOrderPlaceholder = t.profileFieldHint = t.slotOffText = secondary;
    // Nearly the same grey as secondary: 0.42 of 255 is about 107, or 0x6B. These grounds are
    // white too.
    t.orderRowCaption = t.orderRowWindow = t.noAddresses = t.tutorialDescription = grey(0.42);
    // Slightly darker because these hints lie on off-white: 0.95 is the darkest ground listHint
    // has, and 0.96 is noTutorialsText's.
    t.listHint = t.noTutorialsText = grey(0.4);
    // These lie on the screen ground, #EAEAEA, where #6B6B6B would reach only about 4.4:1.
    t.serviceRate = t.servicesEmpty = t.noServicesHint = t.ticketDetail = secondaryOnGrey;
    t.noteDate = hex(0x5E5E5E);
    // Opaque, so the white form no longer shows through. The standard grey of 0.2 at half alpha
    // comes out as 0.6 on white.
    t.changerUnit = grey(0.35);
    // The same ink as before with the alpha raised from 0.5 to 0.8, which makes it equal to
    // defaultAddress.
    t.addressFieldLabel = hex(0x1D1D1C, 0.8);
    // Lighter, not darker, since the strip's band is dark.
    t.stripLabel = grey(0.82);
    // The same hues, darker.
    const engine::Color blue = hex(0x0063CC);
    // This blue is also used by the filled buttons and outboxDiscard below, so changing it moves
    // them all.
    t.pickupComplete = t.newOrderRowLead = t.profileChoice = t.alertButton = blue;
    t.outForDelivery = hex(0xB8189A);
    t.finished = hex(0x12802A);
    t.cancelled = hex(0xD0003F);
    t.waitingToSend = t.waitingChange = hex(0x8A5200);
    t.ticketPay = hex(0x1B6B34);
    t.availableBalance = hex(0x0070A0);
    t.deduction = t.requiredStar = {0.8, 0, 0, 1};
    t.activeClient = hex(0x1E7B2E);
    t.inactiveClient = hex(0xB3263A);
    t.addOrderValue = hex(0x1F5FC8);
    t.profileFieldError = hex(0xC0243F);
    // Fields: their placeholders get colours of their own.
    Palette::Fields& f = p.field;
    f.loginField = {kWhite, grey(0.78)};
    // The loop goes over pointers so that the assignment reaches p's own fields. Only the
    // placeholders change; these texts are dark already and their grounds are white.
    for (FieldColors* field :
         {&f.searchField, &f.changerField, &f.popupBox, &f.noteBox, &f.addressField})
        field->placeholder = grey(0.42);
    // Buttons: darker fills, and pressed labels that still read.
    Palette::Buttons& b = p.button;
    // One pair of opaque fills serves both buttons. Their labels keep the standard colours, white
    // at rest and light grey pressed, so both fills have to stay dark.
    b.loadMore.fill =
        b.uploadAction.fill = {engine::Paint::solid(blue), engine::Paint::solid(hex(0x004C99))};
    // Only the pressed fill is set here. At rest the button takes the brand's first colour, which
    // was darkened above.
    b.statusStep.fill.over = engine::Paint::solid(hex(0x004A6B));
    // These buttons have no fill, so the pressed label is read directly against the veil or the
    // welcome band. An opaque light grey replaces half-transparent black or white.
    b.forgotPassword.label.over = b.welcomeDemo.label.over = b.resetSignUp.label.over = grey(0.75);
    // On the white card the pressed label goes darker instead of fading to half alpha.
    b.outboxDiscard.label = {blue, hex(0x003D80)};
    return p;
}

}  // namespace ui
