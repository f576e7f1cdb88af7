/*
 * Keeps at most one session in a static slot that the static methods open, replace and close.
 * signedIn builds the session, then sends the waiting outbox and starts the watch; signedOut
 * clears stored answers before destroying it, while end only destroys it.
 */
#include "modules/session/UserSession.h"

#include "engine/storage/Paths.h"
#include "models/UserModel.h"

namespace session {

namespace {

std::unique_ptr<UserSession>& slot() {
    static std::unique_ptr<UserSession> session;
    return session;
}

}  // namespace

UserSession* UserSession::current() {
    return slot().get();
}

std::string UserSession::outboxFolder(std::int64_t user) {
    return engine::storage::directory(engine::storage::Directory::Documents) + "/users/" +
           std::to_string(user);
}

std::string UserSession::answersFolder(std::int64_t user) {
    return engine::storage::directory(engine::storage::Directory::Caches) + "/answers/" +
           std::to_string(user);
}

UserSession::UserSession(std::int64_t user, nlohmann::json location)
    : user_(user),
      serial_([] {
          // Shared by all sessions of the run, so they get 1, 2, 3 and so on, and no reopened
          // session repeats a number.
          static std::uint64_t last = 0;
          return ++last;
      }()),
      outbox_(std::make_unique<outbox::Outbox>(outboxFolder(user))),
      answers_(std::make_unique<LastKnown>(answersFolder(user))),
      watch_(std::make_unique<NewOrdersWatch>(std::move(location))) {}

UserSession::~UserSession() = default;

void UserSession::signedIn(const UserModel& user) {
    const std::optional<std::int64_t> id = user.id();
    // A user without an id cannot own folders, so any open session closes, with its outbox kept.
    if (!id) return signedOut();
    if (slot() && slot()->userId() == *id) return;
    // Destroys the old session before the new one is constructed; the assignment below alone would
    // let both exist for a moment.
    slot().reset();
    const auto location = user.location_id();
    slot() =
        std::make_unique<UserSession>(*id, location ? nlohmann::json(*location) : nlohmann::json());
    slot()->outbox().sendNow();
    // The app is in front at a sign-in.
    slot()->newOrders().start();
}

void UserSession::signedOut(bool discardOutbox) {
    if (!slot()) return;
    slot()->answers().clear();
    if (discardOutbox) slot()->outbox().discardAll();
    slot().reset();
}

void UserSession::end() {
    slot().reset();
}

void UserSession::networkBack() {
    if (slot()) slot()->outbox().networkBack();
}

}  // namespace session
