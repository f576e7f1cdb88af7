/*
 * Defines the app's shared JSON tables and user model, and puts them back to their empty start
 * state together.
 */
#include "core/Globals.h"

nlohmann::json login_obj = nlohmann::json::object();
nlohmann::json data_obj = nlohmann::json::object();
nlohmann::json globals = nlohmann::json::object();
std::shared_ptr<UserModel> globalUserModel;

void resetGlobals() {
    login_obj = nlohmann::json::object();
    data_obj = nlohmann::json::object();
    globals = nlohmann::json::object();
    globalUserModel.reset();
}
