/*
 * Supplies the spoken labels for pictures that act as buttons, as a fixed lookup from a picture's
 * bare name to the words read out for it. Several keys share one label where the same action has
 * more than one picture, such as an active and a greyed look.
 */
#include "ui/common/PictureNames.h"

namespace ui {

const std::map<std::string, std::string>& pictureNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. Keys are case-sensitive and need an exact match: "declineBtnGREY" has its own
    // entry because "declineBtn" would not find it. A key listed twice would keep just one of its
    // labels, with no error.
    static const std::map<std::string, std::string> names = {
        // Signing in.
        {"login", "Log in"},
        {"signup", "Sign up"},
        {"loginBtn", "Log in"},
        {"resetPwdBtn", "Reset password"},
        // Everywhere.
        {"backIcn", "Back"},
        {"refresh", "Refresh"},
        {"refreshBtn", "Refresh"},
        {"logoutBtn", "Log out"},
        {"tick", "Done"},
        {"basic-cross", "Close"},
        {"basic-plus", "Add a note"},
        {"plus", "Add"},
        {"minus", "Remove one"},
        {"edit", "Edit"},
        {"pencil", "Edit"},
        {"delete_icon", "Delete"},
        {"attach", "Attach a photo"},
        // The dashboard's tiles.
        {"neworder", "New orders"},
        {"orders", "My orders"},
        {"allOrders", "All orders"},
        {"clients", "Clients"},
        {"availability", "Availability"},
        {"wallet", "Wallet"},
        {"profile", "Profile"},
        {"help", "Help"},
        {"supplies", "Supplies"},
        // Orders and clients.
        {"acceptBtn", "Accept order"},
        {"declineBtn", "Decline order"},
        {"declineBtnGREY", "Decline order"},
        {"rush_btn", "Waive"},
        {"map", "Show on map"},
        {"call", "Call client"},
        {"text", "Text client"},
        {"clients_call", "Call client"},
        {"clients_sms", "Text client"},
        {"clients_plus", "Add client"},
        {"addOrderBtn-active", "Add order"},
        {"addOrderBtn-disabled", "Add order"},
        {"transferBtn", "Transfer to bank"},
        // Help and supplies.
        {"contactSupport", "Contact support"},
        {"bags", "Order bags"},
        {"persil", "Order detergent"},
        {"vistaprint", "Order printed cards"},
        {"norton", "Get device protection"},
    };
    // The map is const, so callers look names up with find or at; at throws for a name that has no
    // entry.
    return names;
}

}  // namespace ui
