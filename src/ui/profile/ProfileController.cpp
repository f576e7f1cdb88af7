/*
 * Reloads the signed-in user through the auth module and writes single columns through the user
 * service, following each write's answer with a reload. The callbacks hold a weak reference to a
 * flag owned by the controller, so answers that come after its destruction are dropped.
 */
#include "ui/profile/ProfileController.h"

#include "Services/userService.h"
#include "core/Globals.h"
#include "models/UserModel.h"
#include "modules/auth/AuthModule.h"

ProfileController::ProfileController() : alive_(std::make_shared<bool>(true)) {}

ProfileController::~ProfileController() {
    *alive_ = false;
}

void ProfileController::updateUser(Action success, Failure failure) {
    std::weak_ptr<bool> alive = alive_;
    AuthModule::getInstance().refreshUser(
        {[alive, success = std::move(success)] {
             if (auto a = alive.lock(); a && *a && success) success();
         },
         [alive, failure = std::move(failure)](const std::string& message) {
             if (auto a = alive.lock(); a && *a && failure) failure(message);
         }});
}

void ProfileController::updateUserColumn(const std::string& column, const nlohmann::json& value,
                                         Action done) {
    // Without a signed-in user, or with a user without an id, the id is passed as JSON null.
    const auto id = globalUserModel ? globalUserModel->id() : std::nullopt;
    std::weak_ptr<bool> alive = alive_;
    userService::updateUser(
        id ? nlohmann::json(*id) : nlohmann::json(),
        [this, alive, done = std::move(done)](std::optional<double>) {
            // Checked before updateUser(), which is called through this.
            if (auto a = alive.lock(); !a || !*a) return;
            // done serves as the success action and is also run on failure, with the message
            // dropped.
            updateUser(done, [done](const std::string&) {
                if (done) done();
            });
        },
        column, value);
}
