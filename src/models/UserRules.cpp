/*
 * Answers what the signed-in user may see and which wording or setting applies, reading
 * globalUserModel afresh on each call. View rules come from its app_views and wording from its
 * language list. The flag and text helpers both go through getLanguage, so they share its search
 * and its fallback.
 */
#include "models/UserRules.h"

#include "core/Consts.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "models/UserModel.h"

bool isUIAllowed(std::string_view viewTag) {
    if (DEBUG.UNLOCK_DASHBOARD) return true;
    if (!globalUserModel) return true;
    const nlohmann::json* value = member(globalUserModel->app_views(), toLowerAscii(viewTag));
    // A view is open unless a rule closes it: a tag with no entry, or with one that is no number,
    // is allowed.
    if (!value || !value->is_number()) return true;
    const double v = value->get<double>();
    const bool admin = globalUserModel->admin();
    if (v == 0) return false;
    // 0 hides the view from everyone, 1 shows it to non-admins and 2 to admins. An admin with
    // value 1 gets false; a value such as 3 falls through to true.
    if (v == 1) return !admin;
    if (v == 2) return admin;
    return true;
}

nlohmann::json getLanguage(std::string_view key, bool lower) {
    if (globalUserModel) {
        for (const auto& entry : globalUserModel->language()) {
            const nlohmann::json* name = member(entry, "name");
            const nlohmann::json* type = member(entry, "type");
            if (!name || !type || !name->is_string() || !type->is_string()) continue;
            if (name->get_ref<const std::string&>() != key) continue;
            const std::string& kind = type->get_ref<const std::string&>();
            if (kind == "TEXT") {
                const nlohmann::json* label = member(entry, "label");
                // A matching entry without a label gives null, which isLanguageSet treats as
                // unset, unlike a key that is not found.
                if (!label) return nullptr;
                if (lower && label->is_string()) {
                    return toLowerAscii(label->get_ref<const std::string&>());
                }
                return *label;
            }
            // A matching name with some other type does not end the search, so a later entry of
            // the same name can still answer.
            if (kind == "BOOL") {
                const nlohmann::json* value = member(entry, "value");
                return value ? *value : nlohmann::json();
            }
        }
    }
    return "NOT FOUND";
}

bool isLanguageSet(const nlohmann::json& value) {
    return !value.is_null() && !(value.is_boolean() && !value.get<bool>());
}

bool getLanguageFlag(std::string_view key) {
    return isLanguageSet(getLanguage(key));
}

std::string getLanguageText(std::string_view key, bool lower) {
    nlohmann::json value = getLanguage(key, lower);
    return value.is_string() ? value.get<std::string>() : "";
}
