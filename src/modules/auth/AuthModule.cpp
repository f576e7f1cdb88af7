#include "modules/auth/AuthModule.h"

#include "Services/API.h"
#include "core/Globals.h"
#include "engine/core/Log.h"
#include "engine/keystore/Keystore.h"
#include "engine/storage/Files.h"

namespace {

std::unique_ptr<AuthModule>& instanceSlot() {
    static std::unique_ptr<AuthModule> instance;
    return instance;
}

std::optional<std::string> textMember(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(key);
    if (it == record.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

AuthModule& AuthModule::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new AuthModule());
    return *slot;
}

void AuthModule::resetInstance() {
    instanceSlot().reset();
}

AuthModule::AuthModule() {
    readStoredLogin();
}

AuthModule::~AuthModule() = default;

void AuthModule::readStoredLogin() {
    engine::storage::JsonRead file = engine::storage::readJson(kStoreFile);
    const nlohmann::json stored = file.ok ? file.value : nlohmann::json::object();
    email_ = textMember(stored, "email");
    token_ = engine::keystore::get(kTokenKey);

    // An older build kept the token in the file: move it into the protected storage.
    if (stored.is_object() && stored.contains("token")) {
        std::optional<std::string> old = textMember(stored, "token");
        bool moved = true;
        if (old && !token_) {
            moved = engine::keystore::set(kTokenKey, *old);
            token_ = old;
        }
        if (moved) {
            nlohmann::json rest = stored;
            rest.erase("token");
            if (engine::storage::writeJson(kStoreFile, rest))
                engine::log::line("Stored login: token moved to the protected storage");
        } else {
            engine::log::line(
                "Stored login: the protected storage refused the token; kept as it was");
        }
    }
}

void AuthModule::saveStoredLogin(std::optional<std::string> email,
                                 std::optional<std::string> token) {
    email_ = std::move(email);
    token_ = std::move(token);
    nlohmann::json stored = nlohmann::json::object();
    if (email_) stored["email"] = *email_;
    if (!engine::storage::writeJson(kStoreFile, stored))
        engine::log::line("Stored login: could not write " + std::string(kStoreFile));
    const bool ok =
        token_ ? engine::keystore::set(kTokenKey, *token_) : engine::keystore::remove(kTokenKey);
    if (!ok) engine::log::line("Stored login: the protected storage could not be updated");
}

void AuthModule::loginUser(const std::string& email, const std::string& password,
                           LoginActions actions) {
    callbacks_ = {std::move(actions.onLogin), std::move(actions.onInvalidData),
                  std::move(actions.onError), std::move(actions.onWrongRole)};
    saveStoredLogin(email, std::nullopt);
    controller_.loginUser(
        email, password,
        life_.whileAlive([this](std::shared_ptr<UserModel> user, std::optional<TokenModel> token) {
            succeed(std::move(user), std::move(token));
        }),
        life_.whileAlive([this](const std::string& message) {
            // A copy: the action may start another operation, which replaces the callbacks.
            ErrorAction fn = callbacks_.onError;
            if (fn) fn(message);
        }));
}

void AuthModule::autoLoginUser(AutoLoginActions actions) {
    Action invalid = actions.onInvalidData;
    callbacks_ = {std::move(actions.onLogin), invalid,
                  [invalid](const std::string&) {
                      if (invalid) invalid();
                  },
                  invalid};
    if (email_ && token_) {
        engine::log::line("Attempting Auto Login...");
        fetchUser();
        return;
    }
    Action fn = callbacks_.onInvalidData;
    if (fn) fn();
}

void AuthModule::refreshUser(RefreshActions actions) {
    ErrorAction fail = actions.onFail;
    callbacks_ = {std::move(actions.onSuccess),
                  [fail] {
                      if (fail) fail("Unknown error");
                  },
                  fail,
                  [fail] {
                      if (fail) fail(kWrongRoleText);
                  }};
    fetchUser();
}

void AuthModule::fetchUser() {
    controller_.getUser(life_.whileAlive([this](std::shared_ptr<UserModel> user) {
        succeed(std::move(user), std::nullopt);
    }),
                        life_.whileAlive([this](const std::string& message) {
                            // A copy: the action may start another operation, which replaces the
                            // callbacks.
                            ErrorAction fn = callbacks_.onError;
                            if (fn) fn(message);
                        }));
}

void AuthModule::succeed(std::shared_ptr<UserModel> user, std::optional<TokenModel> token) {
    if (user && user->is_guru()) {
        globalUserModel = std::move(user);
        if (token) saveStoredLogin(email_, token->token());
        Action fn = callbacks_.onLogin;
        if (fn) fn();
        return;
    }
    saveStoredLogin(std::nullopt, std::nullopt);
    Action fn = callbacks_.onWrongRole;
    if (fn) fn();
}

void AuthModule::logoutUser() {
    globalUserModel.reset();
    saveStoredLogin(email_, std::nullopt);
}

void AuthModule::checkRefusedToken(Action onEnded) {
    if (checkingToken_ || !globalUserModel || !token_) return;
    checkingToken_ = true;
    const std::string checked = *token_;
    controller_.getUser(
        life_.whileAlive([this](std::shared_ptr<UserModel>) { checkingToken_ = false; }),
        life_.whileAlive([this, checked, onEnded = std::move(onEnded)](const std::string& message) {
            checkingToken_ = false;
            // A sign-in meanwhile brought a token of its own.
            if (message != kTokenRefusedText || token_ != checked || !globalUserModel) return;
            engine::log::line("Signed out: the service no longer accepts the token");
            logoutUser();
            if (onEnded) onEnded();
        }));
}
