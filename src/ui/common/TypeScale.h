#pragma once

// The app's fonts, each named for the text it sets. A native field uses only its font's size
// (the platform picks the face). Button labels' fonts are part of their styles (Palette.h).
// "system" and "system-bold" are the platform's fonts; mainFont is core's.

#include "core/Consts.h"
#include "engine/display/Text.h"

namespace ui {

struct TypeScale {
    // A text the UI builder adds without a font of its own.
    engine::FontSpec builderText{font, fontSize};

    // Bars, tabs, popups and lists the screens share.
    engine::FontSpec barTitle{"SFUIText-Medium", 40};  // top bars and the web pages' bar
    engine::FontSpec tabLabel{"system", 35};
    engine::FontSpec popupTitle{"system", 35};
    engine::FontSpec popupBox{"system", 35};  // the note and preferences boxes
    engine::FontSpec listHint{"system", 35};  // an empty list's hint
    engine::FontSpec searchField{"system", 32};
    engine::FontSpec hourWheel{"system", 40};
    engine::FontSpec dateStripDay{"system", 30};
    engine::FontSpec dateStripNumber{"system", 45};
    engine::FontSpec reason{"system", 35};
    engine::FontSpec declineInstruction{"system", 28};
    engine::FontSpec cancelInstruction{"system", 35};
    engine::FontSpec addressName{"system-bold", 30};
    engine::FontSpec addressLine{"system", 30};
    engine::FontSpec addressFormTitle{"system", 32};
    engine::FontSpec addressFieldLabel{"system", 24};
    engine::FontSpec addressField{"system", 32};
    engine::FontSpec defaultAddress{"system", 30};
    engine::FontSpec outboxPlace{"system", 26};
    engine::FontSpec outboxChange{"system", 30};
    engine::FontSpec outboxState{"system", 24};
    engine::FontSpec offlineBand{"system", 26};
    engine::FontSpec sessionNotice{"system", 28};

    // Sign-in, password reset and welcome.
    engine::FontSpec loginLabel{mainFont, 32};  // the fields' labels, the support line
    engine::FontSpec loginField{"system", 32};
    engine::FontSpec loginError{mainFont, 26};
    engine::FontSpec resetTitle{"system-bold", 45};
    engine::FontSpec resetQuestion{mainFont, 28};
    engine::FontSpec welcomeHeading{"system", 45};
    engine::FontSpec welcomeFeatureTitle{"system", 35};
    engine::FontSpec welcomeFeatureText{"system", 30};
    engine::FontSpec welcomeReady{mainFont, 28};

    // The dashboard.
    engine::FontSpec tileLabel{"system", 35};
    engine::FontSpec tileCount{"system-bold", 35};
    engine::FontSpec debugLine{"system", 30};

    // Order rows: my orders and all orders, then new orders.
    engine::FontSpec orderRowName{"system", 38};
    engine::FontSpec orderRowCaption{"system", 25};
    engine::FontSpec orderRowWindow{"system", 30};
    engine::FontSpec orderRowStatus{"system", 35};
    engine::FontSpec newOrderRowName{"system-bold", 32};
    engine::FontSpec newOrderRowCaption{"system", 24};
    engine::FontSpec newOrderRowLead{"system-bold", 26};
    engine::FontSpec newOrderRowWindow{"system", 26};
    engine::FontSpec newOrderRowDeclined{"system-bold", 24};
    engine::FontSpec newOrdersEmpty{"system", 34};

    // The order screens' rows, the new-order head and the site's services.
    engine::FontSpec rowTitle{"system", 30};
    engine::FontSpec rowValue{"system", 30};
    engine::FontSpec newOrderName{"system-bold", 32};
    engine::FontSpec newOrderLine{"system", 26};
    engine::FontSpec serviceRate{"system", 28};
    engine::FontSpec servicesEmpty{"system", 32};
    engine::FontSpec servicesError{"system", 32};

    // The order screen: head, notes, progress.
    engine::FontSpec orderHeadName{"system", 35};
    engine::FontSpec orderHeadWindow{"system", 32};
    engine::FontSpec note{"system", 30};
    engine::FontSpec noteCaption{"system", 25};  // a note's date, its state, a photo's upload
    engine::FontSpec statusName{"system", 40};
    engine::FontSpec pendingStep{"system", 30};
    engine::FontSpec cancelOrder{"system-bold", 40};

    // The ticket.
    engine::FontSpec priceHeading{"system", 30};
    engine::FontSpec price{"system-bold", 60};
    engine::FontSpec rushLine{"system", 30};  // shrunk to fit
    engine::FontSpec tipLine{"system", 30};
    engine::FontSpec noServices{"system", 32};
    engine::FontSpec noServicesHint{"system", 26};
    engine::FontSpec waitingChange{"system", 28};
    engine::FontSpec ticketLine{"system", 32};  // an item's name, rate and pay
    engine::FontSpec ticketDetail{"system", 28};

    // The value changer.
    engine::FontSpec changerTitle{"system", 35};  // the title and the description
    engine::FontSpec changerLabel{"system", 32};
    engine::FontSpec changerField{"system", 40};  // the field and the units beside it

    // The wallet.
    engine::FontSpec balanceCaption{"system", 26};
    engine::FontSpec availableBalance{"system-bold", 80};
    engine::FontSpec pendingBalance{"system", 36};
    engine::FontSpec transactionDescription{"system", 30};
    engine::FontSpec transactionLine{"system", 26};
    engine::FontSpec transactionAmount{"system", 40};  // shrunk to fit

    // Clients and adding an order.
    engine::FontSpec clientName{"system-bold", 38};
    engine::FontSpec clientDetail{"system", 28};
    engine::FontSpec clientStatus{"system-bold", 30};
    engine::FontSpec addOrderTitle{"system", 31};
    engine::FontSpec addOrderValue{"system", 36};

    // The training guide.
    engine::FontSpec guideHeading{"system-bold", 25};
    engine::FontSpec guideParagraph{"system", 25};
    engine::FontSpec noTutorials{"system", 30};
    engine::FontSpec tutorial{"system", 32};  // the title, and the description (shrunk to fit)
    engine::FontSpec requiredPill{"system", 25};

    // The profile.
    engine::FontSpec profileFieldTitle{"system", 30};
    engine::FontSpec profileFieldValue{"system", 32};
    engine::FontSpec profileFieldError{"system", 24};
    engine::FontSpec profileRating{"system", 34};

    // Availability.
    engine::FontSpec slot{"system", 34};
    engine::FontSpec stripLabel{"system", 45};
    engine::FontSpec stripCentre{"system", 50};
    engine::FontSpec availabilityDate{"system-bold", 36};
};

// The one type scale.
const TypeScale& type();

}  // namespace ui
