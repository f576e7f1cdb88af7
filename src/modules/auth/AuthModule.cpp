/*
 * Holds the stored login and runs sign-in, reload, token check and sign-out on top of
 * AuthController. Login, automatic login and refresh first put their outcome actions into the one
 * callbacks_ slot, then ask the controller. Their user record ends in succeed(), which checks the
 * role, updates globalUserModel and the stored data, tells the session listener and runs the
 * outcome action. Sign-out undoes this through endSession(). The token check leaves the slot alone
 * and ends in endSession() only when the token is refused.
 */
#include "modules/auth/AuthModule.h"

#include "Services/API.h"
#include "core/Globals.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "engine/json/Json.h"
#include "engine/keystore/Keystore.h"
#include "engine/storage/Files.h"

namespace {

// An empty slot is a normal state: resetInstance() leaves it so, and the next getInstance() builds
// a new module, whose constructor reads the stored login.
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

AuthModule::SessionListener& sessionListener() {
    static AuthModule::SessionListener listener;
    return listener;
}

void tellSession(const UserModel* user) {
    if (auto& fn = sessionListener()) fn(user);
}

}  // namespace

void AuthModule::setSessionListener(SessionListener listener) {
    sessionListener() = std::move(listener);
}

AuthModule& AuthModule::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new AuthModule());
    return *slot;
}

void AuthModule::resetInstance() {
    instanceSlot().reset();
}

// The source holds no instance of its own. It looks one up at each call, so the reference handed
// out stays usable after resetInstance().
const TokenSource& AuthModule::tokenSource() {
    struct SignedIn final : TokenSource {
        std::optional<std::string> token() const override { return getInstance().token(); }
    };
    static const SignedIn source;
    return source;
}

AuthModule::AuthModule() {
    readStoredLogin();
}

AuthModule::~AuthModule() = default;

// A file that cannot be read counts as an empty object, which leaves the e-mail absent. The token
// comes from the keystore independently, so either can be present without the other;
// autoLoginUser() asks for both.
void AuthModule::readStoredLogin() {
    engine::storage::JsonRead file = engine::storage::readJson(kStoreFile);
    const nlohmann::json stored = file.ok ? file.value : nlohmann::json::object();
    email_ = textMember(stored, "email");
    token_ = engine::keystore::get(kTokenKey);

    // An older build kept the token in the file: move it into the protected storage.
    if (stored.is_object() && stored.contains("token")) {
        std::optional<std::string> old = textMember(stored, "token");
        // Stays true when there is nothing to move: the keystore already has a token, which wins
        // over the file's, or the file's entry is not text. The entry is then just erased. If the
        // keystore refuses the token, the file keeps it for another try at the next start, and
        // token_ still serves this run.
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

// Memory is set before either store is written, so this run goes on with the new values even if a
// write fails; failures are only logged. The arguments are taken by value, which lets callers pass
// email_ itself. The file is rebuilt from nothing, so an absent e-mail leaves an empty object.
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
    // The e-mail is stored before the answer because succeed() later saves the new token beside
    // email_. Dropping the old token now means that a failed login leaves the e-mail but nothing
    // for an automatic login to use.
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
        fetchUser(true);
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
    fetchUser(false, std::move(actions.onNoNetwork));
}

// Picks who hears of a network failure: the given action first, else the offline sign-in when
// allowed. With neither, noNetwork stays empty and the controller reports the failure through
// onError like any other.
void AuthModule::fetchUser(bool allowOffline, Action noNetworkAction) {
    auto failed = [this](const std::string& message) {
        // A copy: the action may start another operation, which replaces the callbacks.
        ErrorAction fn = callbacks_.onError;
        if (fn) fn(message);
    };
    AuthController::ErrorAction noNetwork;
    if (noNetworkAction) {
        noNetwork = life_.whileAlive([noNetworkAction](const std::string&) { noNetworkAction(); });
    } else if (allowOffline) {
        noNetwork = life_.whileAlive([this, failed](const std::string& message) {
            std::shared_ptr<UserModel> user = lastUser();
            // With no usable record the automatic login fails with the network message, as it
            // would have without the offline path.
            if (!user) return failed(message);
            engine::log::line("Signed in offline from the last record");
            // As the controller's success: an event of its own.
            engine::loop().setTimeout(10, life_.whileAlive([this, user] {
                // The flag is set after succeed(), which clears it. The comparison keeps it off if
                // the login action has already signed the user out or put another in place.
                succeed(user, std::nullopt);
                offline_ = globalUserModel == user;
            }));
        });
    }
    // This reply carries no token, so nullopt tells succeed() to leave the stored one as it is.
    controller_.getUser(life_.whileAlive([this](std::shared_ptr<UserModel> user) {
        succeed(std::move(user), std::nullopt);
    }),
                        life_.whileAlive(failed), noNetwork);
}

// The record is bound to the token by its SHA-1 hash, so the token itself never reaches this file.
// Without a token there is nothing to bind it to, and nothing is written.
void AuthModule::keepLastUser(const UserModel& user) {
    if (!token_) return;
    const nlohmann::json record = {{"token", engine::crypto::sha1Hex(*token_)},
                                   {"user", user.toRecord()}};
    const std::string text = engine::json::encode(record);
    const std::string path = engine::storage::pathFor(kLastUserFile);
    // Most sign-ins bring the same record: nothing to write then.
    if (engine::storage::TextRead kept = engine::storage::readTextFile(path);
        kept.ok && kept.text == text)
        return;
    if (!engine::storage::writeFileAtomically(path, text))
        engine::log::line("Stored login: could not keep the last user record");
}

// Gives nullptr when the token is absent, the file is unreadable or the hash belongs to another
// token. The role is checked again here, so a record without it cannot start an offline sign-in.
std::shared_ptr<UserModel> AuthModule::lastUser() const {
    if (!token_) return nullptr;
    engine::storage::JsonRead file = engine::storage::readJson(kLastUserFile);
    if (!file.ok || !file.value.is_object()) return nullptr;
    // Only the record that came with this very token.
    if (file.value.value("token", std::string()) != engine::crypto::sha1Hex(*token_))
        return nullptr;
    const auto user = file.value.find("user");
    if (user == file.value.end() || !user->is_object()) return nullptr;
    auto model = std::make_shared<UserModel>(*user);
    return model->is_guru() ? model : nullptr;
}

// The order matters: the new token is saved before keepLastUser(), which hashes token_, and the
// session listener hears of the user before onLogin runs, so the action finds the session open. A
// null user takes the same way as a wrong role, which forgets the e-mail, the token and the last
// record.
void AuthModule::succeed(std::shared_ptr<UserModel> user, std::optional<TokenModel> token) {
    if (user && user->is_guru()) {
        offline_ = false;
        globalUserModel = std::move(user);
        if (token) saveStoredLogin(email_, token->token());
        keepLastUser(*globalUserModel);
        tellSession(globalUserModel.get());
        Action fn = callbacks_.onLogin;
        if (fn) fn();
        return;
    }
    saveStoredLogin(std::nullopt, std::nullopt);
    engine::storage::removeFile(kLastUserFile);
    Action fn = callbacks_.onWrongRole;
    if (fn) fn();
}

void AuthModule::logoutUser() {
    // Asked before endSession(), since the request needs the token that endSession() drops.
    // Without a signed-in user or a token there is nothing to end at the service.
    if (globalUserModel && token_) controller_.logoutUser();
    endSession();
}

// The user and the stored data are cleared before the listener is told, so it already sees the
// signed-out state.
void AuthModule::endSession() {
    globalUserModel.reset();
    offline_ = false;
    saveStoredLogin(email_, std::nullopt);
    // Nothing of this provider is kept for whoever signs in next.
    engine::storage::removeFile(kLastUserFile);
    tellSession(nullptr);
}

void AuthModule::checkRefusedToken(Action onEnded) {
    if (checkingToken_ || !globalUserModel || !token_) return;
    checkingToken_ = true;
    // Kept by value to tell, when the answer comes, whether token_ is still the one that was asked
    // about.
    const std::string checked = *token_;
    controller_.getUser(
        life_.whileAlive([this](std::shared_ptr<UserModel>) { checkingToken_ = false; }),
        life_.whileAlive([this, checked, onEnded = std::move(onEnded)](const std::string& message) {
            // Released ahead of the early return, so that an answer which changes nothing still
            // allows a later check.
            checkingToken_ = false;
            // A sign-in meanwhile brought a token of its own.
            if (message != kTokenRefusedText || token_ != checked || !globalUserModel) return;
            engine::log::line("Signed out: the service no longer accepts the token");
            endSession();
            if (onEnded) onEnded();
        }));
}
