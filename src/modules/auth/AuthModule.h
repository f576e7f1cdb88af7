#pragma once

// The app's sign-in state. It keeps the stored login between runs (the e-mail in
// "autoLogin.json" in the documents directory, the token only in the protected credential
// storage), signs a provider in with e-mail and password or with the stored token, admits only
// the provider role, and alone sets and clears globalUserModel. Its token reaches the request
// layer through tokenSource(), which the composition root hands to Services at start.
//
// Out of reach of the service, the automatic sign-in admits the provider of the stored login
// from their last record (kept in "lastUser.json", readable by this user only, bound to the
// token it came with), so that the provider sees what the phone keeps; a refusal of the token
// never does. Signing out removes that record.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Services/TokenSource.h"
#include "core/AnswerGuard.h"
#include "modules/auth/AuthController.h"

class AuthModule {
  public:
    using Action = std::function<void()>;
    using ErrorAction = std::function<void(const std::string& message)>;

    struct LoginActions {
        Action onLogin;
        Action onInvalidData;
        ErrorAction onError;
        Action onWrongRole;
    };
    struct AutoLoginActions {
        Action onLogin;
        Action onInvalidData;  // also every failure and a wrong role
    };
    struct RefreshActions {
        Action onSuccess;
        ErrorAction onFail;  // the failure text; a wrong role gives kWrongRoleText
        // When given, a network failure runs it instead of onFail (the user stays as it was).
        Action onNoNetwork;
    };

    static constexpr const char* kStoreFile = "autoLogin.json";
    static constexpr const char* kTokenKey = "autoLogin.token";
    static constexpr const char* kWrongRoleText = "You don't have permissions to login";
    static constexpr const char* kLastUserFile = "lastUser.json";

    // Hears every sign-in (the user) and sign-out (nullptr): the composition root opens and
    // closes the user's session with it. It outlives the instance.
    using SessionListener = std::function<void(const UserModel* user)>;
    static void setSessionListener(SessionListener listener);

    // The single instance; the first call reads the stored login (and moves a token that an
    // older "autoLogin.json" still holds into the protected storage).
    static AuthModule& getInstance();
    // Drops the instance so that the next getInstance reads the stored login again (tests).
    static void resetInstance();
    // The token of whichever instance is current at the time of each request (none reads the
    // stored login first), for setTokenSource.
    static const TokenSource& tokenSource();
    ~AuthModule();
    AuthModule(const AuthModule&) = delete;
    AuthModule& operator=(const AuthModule&) = delete;

    const std::optional<std::string>& email() const { return email_; }
    const std::optional<std::string>& token() const { return token_; }

    void loginUser(const std::string& email, const std::string& password, LoginActions actions);
    // Without a stored e-mail and token, onInvalidData runs before this returns.
    void autoLoginUser(AutoLoginActions actions);
    void refreshUser(RefreshActions actions);
    // The provider signs out: the service is asked to end the sign-in's tokens (without waiting:
    // offline the token still leaves the phone), then the session ends here.
    void logoutUser();
    // The provider was signed in from their last record, the service being out of reach (until
    // the next sign-in or reload that reaches it).
    bool signedInOffline() const { return offline_; }

    // After a call was refused because the service no longer accepts the token (expired or
    // revoked): asks the service about the token the way the start does, with the provider's own
    // record. Only a refusal of that too ends the session: the provider is signed out as after a
    // failed stored login (the e-mail kept for the login screen, the dead token dropped, drafts
    // left where they are kept) and onEnded runs. An answer, a network failure or any other
    // refusal changes nothing: the call's own failure stands. One check at a time, none while
    // nobody is signed in; the operation in progress keeps its outcome actions.
    void checkRefusedToken(Action onEnded);

    // Sets email and token and writes both places; an absent value removes its entry.
    void saveStoredLogin(std::optional<std::string> email, std::optional<std::string> token);

  private:
    struct Callbacks {
        Action onLogin;
        Action onInvalidData;
        ErrorAction onError;
        Action onWrongRole;
    };

    AuthModule();
    // Ends the session on the phone: the e-mail kept for the login screen, the token dropped.
    void endSession();
    void readStoredLogin();
    void succeed(std::shared_ptr<UserModel> user, std::optional<TokenModel> token);
    // allowOffline: a network failure signs in from the last record of the stored login;
    // noNetwork (refresh) hears of a network failure instead.
    void fetchUser(bool allowOffline, Action noNetwork = nullptr);
    void keepLastUser(const UserModel& user);
    std::shared_ptr<UserModel> lastUser() const;

    std::optional<std::string> email_;
    std::optional<std::string> token_;
    Callbacks callbacks_;
    bool offline_ = false;
    AuthController controller_;
    bool checkingToken_ = false;
    // Cleared when the instance goes, so late replies of its requests are dropped.
    // Answers after the module is gone run nothing.
    AnswerGuard life_;
};
