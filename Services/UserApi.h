#pragma once

// The password-reset call. Sends the app header and the form headers, never a token.

#include <memory>
#include <string>

#include "Services/API.h"

class UserApi {
  public:
    static UserApi& init();
    UserApi();

    static constexpr const char* RESET_PASSWORD = "v1/users/password/request";
    // The service's base address + "api/".
    static std::string URL();
    static Headers getDefaultHeaders();

    API& api() { return api_; }

    // A callback gives the callback form and the request id; nothing or a kind an observable.
    RequestId resetPassword(const std::string& email, ApiCallback callback);
    ApiObservable resetPassword(const std::string& email, int kind = FINAL_REQUEST);

  private:
    API api_;
};

extern std::unique_ptr<UserApi> userApi;
