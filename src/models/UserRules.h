#pragma once

// The per-user view and wording rules, read from the signed-in user (globalUserModel).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Whether the signed-in user may see the view with this tag (case is ignored).
bool isUIAllowed(std::string_view viewTag);

// The signed-in user's wording for a key (its "TEXT" label, lower-cased on request) or setting
// (its "BOOL" value); the text "NOT FOUND" when no entry has the key.
nlohmann::json getLanguage(std::string_view key, bool lower = false);
// A getLanguage result as a condition: only absent and false are unset, so "NOT FOUND" is set.
bool isLanguageSet(const nlohmann::json& value);
// getLanguage of a flag key as a condition.
bool getLanguageFlag(std::string_view key);
// getLanguage as text; "" for a value that is no text.
std::string getLanguageText(std::string_view key, bool lower = false);
