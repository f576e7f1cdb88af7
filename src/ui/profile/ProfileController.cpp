/*
 * Both calls wrap the caller's callbacks with life_ before handing them on, and a column change
 * ends by going through updateUser itself.
 */
#include "ui/profile/ProfileController.h"

#include "Services/userService.h"
#include "core/Globals.h"
#include "models/UserModel.h"
#include "modules/auth/AuthModule.h"

void ProfileController::updateUser(Action success, Failure failure, Action noNetwork) {
    // An absent noNetwork goes on as an empty Action, not as a guarded wrapper, so refreshUser can
    // still tell that none was given.
    AuthModule::getInstance().refreshUser(
        {life_.whileAlive([success = std::move(success)] {
             if (success) success();
         }),
         life_.whileAlive([failure = std::move(failure)](const std::string& message) {
             if (failure) failure(message);
         }),
         noNetwork ? Action(life_.whileAlive([noNetwork] { noNetwork(); })) : Action()});
}

void ProfileController::updateUserColumn(const std::string& column, const nlohmann::json& value,
                                         Action done) {
    const auto id = globalUserModel ? globalUserModel->id() : std::nullopt;
    userService::updateUser(id ? nlohmann::json(*id) : nlohmann::json(),
                            life_.whileAlive([this, done = std::move(done)](std::optional<double>) {
                                // The number the service answers with is ignored, and done stands
                                // in for both outcomes of the reload.
                                updateUser(done, [done](const std::string&) {
                                    if (done) done();
                                });
                            }),
                            column, value);
}
