#pragma once

// The profile's two calls: reloading the signed-in user, and changing one column of their
// record through the older user service, after which the user is reloaded whatever the answer
// (the reloaded record shows what the server now holds).

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/AnswerGuard.h"

class ProfileController {
  public:
    using Action = std::function<void()>;
    using Failure = std::function<void(const std::string& message)>;

    ProfileController() = default;
    ProfileController(const ProfileController&) = delete;
    ProfileController& operator=(const ProfileController&) = delete;

    // On success the signed-in user has been replaced by the server's current record.
    // noNetwork (optional) runs instead of failure when the service was out of reach.
    void updateUser(Action success, Failure failure, Action noNetwork = nullptr);
    // done runs after the reload that follows the change, whether either succeeded.
    void updateUserColumn(const std::string& column, const nlohmann::json& value, Action done);

  private:
    // Answers after the controller is gone run nothing.
    AnswerGuard life_;
};
