/*
 * Shows an alert about a kept change and, on "Discard", removes that change from the outbox, then
 * tells the caller whether it went.
 */
#include "ui/common/KeptAlert.h"

#include "engine/native/Alerts.h"
#include "modules/session/UserSession.h"

namespace ui {

void showKeptAlert(std::uint64_t change, std::function<void(bool)> after, const std::string& title,
                   const std::string& first) {
    const std::uint64_t serial =
        session::UserSession::current() ? session::UserSession::current()->serial() : 0;
    engine::native::showAlert(
        title, first + "\n" + kKeptLine, {"Ok", "Discard"},
        [change, serial, after = std::move(after)](const engine::AlertEvent& e) {
            bool discarded = false;
            session::UserSession* s = session::UserSession::current();
            // The alert may be answered after a sign-out or a new sign-in. Comparing serials keeps
            // the change number from being applied to another session's outbox.
            if (e.pressed(2) && s && s->serial() == serial) discarded = s->outbox().discard(change);
            if (after) after(discarded);
        });
}

}  // namespace ui
