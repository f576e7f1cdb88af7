#pragma once

// The two sign-in calls, with the replies turned into models. Success actions run 10 ms after
// the reply as an event of their own; failures are reported at once with the failure text (the
// server's message, "Connection Error" or "Unknown error" for a reply of the wrong shape).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/TokenModel.h"
#include "models/UserModel.h"

class AuthController {
  public:
    using ErrorAction = std::function<void(const std::string& message)>;
    using LoginSuccess =
        std::function<void(std::shared_ptr<UserModel> user, std::optional<TokenModel> token)>;
    using UserSuccess = std::function<void(std::shared_ptr<UserModel> user)>;

    void loginUser(const std::string& email, const std::string& password, LoginSuccess onSuccess,
                   ErrorAction onError);
    // onNoNetwork, when given, hears of a network failure instead of onError (the service was
    // out of reach, as opposed to refusing).
    void getUser(UserSuccess onSuccess, ErrorAction onError, ErrorAction onNoNetwork = nullptr);
    // Asks the service to end the signed-in token's sign-in. Nothing waits for the answer: the
    // token is dropped on the phone whatever it is, and one the service never heard of ends by
    // its own expiry.
    void logoutUser();

    // The first token whose site is the user's site, or nothing.
    static std::optional<TokenModel> getLatestToken(const UserModel& user,
                                                    const std::vector<TokenModel>& tokens);
};
