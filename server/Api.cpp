#include "server/Api.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qserver {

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
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    // Hexadecimal and "inf"/"nan" forms are not numbers here.
    for (char c : text) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return std::nullopt;
    }
    return value;
}

double roundMoney(double value) {
    return std::round(value * 100.0) / 100.0;
}

const User& Call::caller() const {
    if (!caller_) throw ApiFailure("Please sign in first.");
    return *caller_;
}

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
    return *v;
}

std::optional<std::string> Call::optText(const std::string& name) const {
    const std::string* v = find(name);
    if (!v) return std::nullopt;
    return *v;
}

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

double Call::number(const std::string& name) const {
    std::optional<double> v = optNumber(name);
    if (!v) throw ApiFailure("Missing field " + name + ".");
    return *v;
}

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

std::optional<bool> Call::optFlag(const std::string& name) const {
    const std::string* v = find(name);
    if (!v) return std::nullopt;
    if (*v == "true" || *v == "1") return true;
    if (v->empty() || *v == "false" || *v == "0") return false;
    throw ApiFailure("Field " + name + " must be true or false.");
}

}  // namespace qserver
