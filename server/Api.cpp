/*
 * Reads the fields of one API call strictly: a value is converted as a whole or refused with a
 * message that names its field. Numbers, ids and times have an optional reader, which converts and
 * checks, and a required one built on it, which adds the refusal of an absent field. A refusal is
 * thrown as ApiFailure, so it also leaves the transaction under way and rolls it back. The
 * database connection is there only while Call::reading or Call::writing runs.
 */
#include "server/Api.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "server/JsonText.h"

namespace qserver {

namespace {

constexpr size_t kDefaultTextLimit = 1000;

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so the two bytes C3 A9
// count as one character.
size_t characters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// With the limit 20 of "zipcode", 81 bytes are refused uncounted, 21 to 80 bytes are counted and
// 20 bytes or fewer pass at once. The result refers to the value passed in, so it lives no longer
// than that.
const std::string& checkedLength(const std::string& name, const std::string& value) {
    // Bytes bound the characters from above, so most texts need no counting; and no character
    // takes more than four bytes, so stray continuation bytes cannot make a text endless.
    const size_t limit = textLimit(name);
    if (value.size() > 4 * limit || (value.size() > limit && characters(value) > limit)) {
        throw ApiFailure("Field " + name + " is too long (at most " + std::to_string(limit) +
                         " characters).");
    }
    return value;
}

}  // namespace

// Names are matched exactly, case included; the table is built once, on the first call.
size_t textLimit(const std::string& field) {
    static const std::map<std::string, size_t> limits = {
        {"email", 254},
        {"password", 1024},
        {"note", 20000},
        {"reason", 1000},
        {"special_instructions", 2000},
        {"name", 200},
        {"address", 2000},
        {"address2", 200},
        {"city", 100},
        {"state", 100},
        {"zipcode", 20},
        {"source", 100},
        {"add_times", 20000},
        {"delete_times", 20000},
    };
    auto it = limits.find(field);
    return it == limits.end() ? kDefaultTextLimit : it->second;
}

// The whole text must be one decimal number that fits 64 bits: "", "12x", " 5" and an overflowing
// value give nothing. from_chars takes no leading plus sign, hence the step past it.
std::optional<int64_t> parseWhole(const std::string& text) {
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [p, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || p != end || begin == end) return std::nullopt;
    return value;
}

std::optional<double> parseNumber(const std::string& text) {
    // strtod would skip leading white space, so it is refused before the conversion.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // An end short of the full size means trailing characters; an overflow such as "1e999" comes
    // back infinite and is refused here too.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    // Hexadecimal and "inf"/"nan" forms are not numbers here.
    for (char c : text) {
        // strtod reads "0x10" as 16, so the characters are checked as well; "1e5" passes.
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return std::nullopt;
    }
    return value;
}

// Rounds to two decimals, halves away from zero: 12.344 gives 12.34, and -0.125 gives -0.13.
double roundMoney(double value) {
    return std::round(value * 100.0) / 100.0;
}

// Throws a logic_error and not an ApiFailure: this is a mistake in a handler, so the client gets
// the general failure message and the details go to the server's error output.
Db& Call::db() const {
    if (!db_) throw std::logic_error("a call used the database outside a transaction");
    return *db_;
}

// Routes open to anyone can run without a user, so a handler there may meet this refusal.
const User& Call::caller() const {
    if (!caller_) throw ApiFailure("Please sign in first.");
    return *caller_;
}

// A form field hides a query field of the same name even when it is empty. The pointer leads into
// the maps the call refers to, so nothing is copied.
const std::string* Call::find(const std::string& name) const {
    auto it = form_.find(name);
    if (it != form_.end()) return &it->second;
    it = query_.find(name);
    if (it != query_.end()) return &it->second;
    return nullptr;
}

bool Call::has(const std::string& name) const {
    return find(name) != nullptr;
}

std::string Call::text(const std::string& name) const {
    const std::string* v = find(name);
    if (!v) throw ApiFailure("Missing field " + name + ".");
    return checkedLength(name, *v);
}

std::optional<std::string> Call::optText(const std::string& name) const {
    const std::string* v = find(name);
    if (!v) return std::nullopt;
    return checkedLength(name, *v);
}

// The field's text limit applies before parsing, which is 1000 characters unless textLimit lists
// the name.
std::optional<nlohmann::json> Call::optJson(const std::string& name) const {
    std::optional<std::string> v = optText(name);
    if (!v) return std::nullopt;
    JsonText parsed = parseJsonText(*v);
    if (parsed.tooDeep) {
        throw ApiFailure("Field " + name + " is nested too deeply (at most " +
                         std::to_string(kMaxJsonDepth) + " levels).");
    }
    return std::move(parsed.value);
}

// White space alone counts as empty, but the value is returned untrimmed: " Ann " keeps its
// spaces.
std::string Call::nonEmpty(const std::string& name) const {
    std::string v = text(name);
    if (v.find_first_not_of(" \t\r\n") == std::string::npos) {
        throw ApiFailure("Field " + name + " must not be empty.");
    }
    return v;
}

int64_t Call::id(const std::string& name) const {
    std::optional<int64_t> v = optId(name);
    if (!v) throw ApiFailure("Missing field " + name + ".");
    return *v;
}

// A present but empty field is refused, not treated as absent; so are "0" and "-3".
std::optional<int64_t> Call::optId(const std::string& name) const {
    const std::string* v = find(name);
    if (!v) return std::nullopt;
    std::optional<int64_t> n = parseWhole(*v);
    if (!n || *n <= 0) throw ApiFailure("Field " + name + " must be a positive whole number.");
    return n;
}

int64_t Call::whole(const std::string& name) const {
    std::optional<int64_t> v = optWhole(name);
    if (!v) throw ApiFailure("Missing field " + name + ".");
    return *v;
}

std::optional<int64_t> Call::optWhole(const std::string& name) const {
    const std::string* v = find(name);
    if (!v) return std::nullopt;
    std::optional<int64_t> n = parseWhole(*v);
    if (!n) throw ApiFailure("Field " + name + " must be a whole number.");
    return n;
}

// Both bounds are allowed, and an absent field passes without a check.
std::optional<int64_t> Call::optWhole(const std::string& name, int64_t min, int64_t max) const {
    std::optional<int64_t> n = optWhole(name);
    if (n && (*n < min || *n > max)) {
        throw ApiFailure("Field " + name + " must be from " + std::to_string(min) + " to " +
                         std::to_string(max) + ".");
    }
    return n;
}

int64_t Call::time(const std::string& name) const {
    std::optional<int64_t> v = optTime(name);
    if (!v) throw ApiFailure("Missing field " + name + ".");
    return *v;
}

std::optional<int64_t> Call::optTime(const std::string& name) const {
    std::optional<int64_t> n = optWhole(name);
    // The upper bound is exclusive: 4102444799 is accepted, 4102444800 is not.
    if (n && (*n < kEarliestTime || *n >= kLatestTime)) {
        throw ApiFailure("Field " + name +
                         " must be a time in seconds from the year 2000 to before 2100.");
    }
    return n;
}

double Call::number(const std::string& name) const {
    std::optional<double> v = optNumber(name);
    if (!v) throw ApiFailure("Missing field " + name + ".");
    return *v;
}

// Sets no range, so a negative number passes; a handler that needs one must check it.
std::optional<double> Call::optNumber(const std::string& name) const {
    const std::string* v = find(name);
    if (!v) return std::nullopt;
    std::optional<double> n = parseNumber(*v);
    if (!n) throw ApiFailure("Field " + name + " must be a number.");
    return n;
}

bool Call::flag(const std::string& name) const {
    return optFlag(name).value_or(false);
}

// Keeps absence apart from false, which flag merges. Spelling is exact: "True" is refused.
std::optional<bool> Call::optFlag(const std::string& name) const {
    const std::string* v = find(name);
    if (!v) return std::nullopt;
    if (*v == "true" || *v == "1") return true;
    if (v->empty() || *v == "false" || *v == "0") return false;
    throw ApiFailure("Field " + name + " must be true or false.");
}

}  // namespace qserver
