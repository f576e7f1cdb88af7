#pragma once

// What belongs to the signed-in provider on this phone: their outbox (in the documents folder,
// users/ID), their last-known answers (in the caches folder, answers/ID) and the watch on their
// location's new orders. A session opens when a provider signs in and closes when they sign out;
// nothing of one user is ever shown to or sent for another. Closing drops the last-known
// answers; the outbox stays, for this user only, unless it is discarded.
//
// The composition root wires it: signedIn / signedOut from the sign-in module, networkBack from
// the request layer's answers, inFront from the window's life-cycle.

#include <cstdint>
#include <memory>
#include <string>

#include "modules/lastknown/LastKnown.h"
#include "modules/neworders/NewOrdersWatch.h"
#include "modules/outbox/Outbox.h"

class UserModel;

namespace session {

class UserSession {
  public:
    // nullptr while nobody is signed in.
    static UserSession* current();

    // A provider signed in (the same one again keeps the session). Another user's session is
    // closed first, its outbox kept.
    static void signedIn(const UserModel& user);
    // The provider signed out: the session closes. discardOutbox also removes every waiting
    // change, draft and photo of theirs.
    static void signedOut(bool discardOutbox = false);
    // A request got an answer: what waits is sent.
    static void networkBack();
    // The app ends: the session closes and keeps everything for the next start.
    static void end();
    // Grows with every session opened, so that a holder can tell its session from a later one.
    std::uint64_t serial() const { return serial_; }

    static std::string outboxFolder(std::int64_t user);
    static std::string answersFolder(std::int64_t user);

    std::int64_t userId() const { return user_; }
    outbox::Outbox& outbox() { return *outbox_; }
    LastKnown& answers() { return *answers_; }
    NewOrdersWatch& newOrders() { return *watch_; }

    UserSession(std::int64_t user, nlohmann::json location);
    ~UserSession();
    UserSession(const UserSession&) = delete;
    UserSession& operator=(const UserSession&) = delete;

  private:
    std::int64_t user_;
    std::uint64_t serial_;
    std::unique_ptr<outbox::Outbox> outbox_;
    std::unique_ptr<LastKnown> answers_;
    std::unique_ptr<NewOrdersWatch> watch_;
};

}  // namespace session
