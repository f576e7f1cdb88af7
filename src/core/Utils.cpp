/*
 * Implements the non-template helpers: map reversal, alert callbacks, colour parsing, link
 * encoding, month lengths and module paths. The link builders and urlEncode share percentEncode
 * and differ only in how a space is written, and getRGBcolor relies on HEXtoDEC for each pair of
 * digits. The functions keep no state between calls, so they can be called in any order.
 */
#include "core/Utils.h"

#include "engine/core/AsciiText.h"

#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "engine/json/Json.h"

namespace Utils {

nlohmann::json reverseMap(const nlohmann::json& map) {
    nlohmann::json out = nlohmann::json::object();
    if (!map.is_object()) return out;
    for (const auto& [key, value] : map.items()) {
        if (value.is_string()) {
            // When two keys hold the same text, the later key in the map's order overwrites the
            // earlier one.
            out[value.get<std::string>()] = key;
        } else if (value.is_array()) {
            for (const auto& element : value) {
                if (element.is_string()) out[element.get<std::string>()] = key;
            }
        }
    }
    return out;
}

std::map<std::string, std::string> reverseMap(const std::map<std::string, std::string>& map) {
    std::map<std::string, std::string> out;
    // Equal values collapse into one entry that keeps the last key in sort order, so the result
    // can be smaller than the input.
    for (const auto& [key, value] : map) out[value] = key;
    return out;
}

AlertCallback getAlertCallback(int index, std::function<void()> fn) {
    return [index, fn = std::move(fn)](const AlertEvent& event) {
        // An empty fn is accepted and the press is then ignored; calling it unchecked would throw
        // std::bad_function_call.
        if (event.pressed(index) && fn) fn();
    };
}

AlertCallback getAlertMapedCallback(std::map<std::string, AlertCallback> callbacks) {
    return [callbacks = std::move(callbacks)](const AlertEvent& event) {
        if (!event.answered()) return;
        // The keys must be plain decimal text: button 2 finds "2" but not "02". An index without
        // an entry, or with an empty callback, does nothing.
        auto it = callbacks.find(std::to_string(event.index));
        if (it != callbacks.end() && it->second) it->second(event);
    };
}

double HEXtoDEC(std::string_view text) {
    double sum = 0;
    double weight = 1;
    // Read from the last digit, so the weight starts at 1 and grows by 16: "1F" gives 15 * 1 + 1 *
    // 16 = 31. Empty text gives 0.
    for (size_t i = text.size(); i-- > 0;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        const int worth = c >= 'A' ? (c - 'A') + 10 : static_cast<int>(c) - '0';
        sum += worth * weight;
        weight *= 16;
    }
    return sum;
}

std::vector<double> getRGBcolor(std::string_view hex, std::optional<double> alpha) {
    // This fallback has three components and ignores a given alpha, while a parsed colour has
    // four. Code that reads color[3] must allow for the shorter list.
    const std::vector<double> black = {0, 0, 0};
    size_t prefix = 0;
    if (hex.substr(0, 2) == "0x") {
        prefix = 2;
    } else if (hex.substr(0, 1) == "#") {
        prefix = 1;
    } else {
        return black;
    }
    const std::string_view digits = hex.substr(prefix);
    if (digits.size() < 6) return black;
    // Only exactly eight digits carry an alpha pair; with six, seven or more than eight the colour
    // is opaque and the extra digits are ignored. "#FF8000" gives {1, 128/255, 0, 1}.
    const std::string_view alphaPair = digits.size() == 8 ? digits.substr(6, 2) : "FF";
    std::vector<double> color = {
        HEXtoDEC(digits.substr(0, 2)) / 255,
        HEXtoDEC(digits.substr(2, 2)) / 255,
        HEXtoDEC(digits.substr(4, 2)) / 255,
        HEXtoDEC(alphaPair) / 255,
    };
    if (alpha) color[3] = *alpha;
    return color;
}

namespace {

std::string percentEncode(std::string_view text, bool spaceAsPlus) {
    std::string out;
    // Room for three output bytes per input byte, the length of one escape. A line feed takes six
    // ("%0D%0A"), and the string then grows by itself if needed.
    out.reserve(text.size() * 3);
    auto encodeByte = [&out](unsigned char c) { engine::text::appendPercentEscape(out, c); };
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            encodeByte('\r');
            encodeByte('\n');
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out.push_back(ch);
        } else if (c == ' ' && spaceAsPlus) {
            out.push_back('+');
        } else {
            encodeByte(c);
        }
    }
    return out;
}

}  // namespace

std::string encodeURL(std::string_view text) {
    return percentEncode(text, false);
}

std::string mailtoAddress(std::string_view address, std::string_view subject,
                          std::string_view body) {
    return "mailto:" + std::string(address) + "?subject=" + encodeURL(subject) +
           "&body=" + encodeURL(body);
}

std::string smsAddress(std::string_view number) {
    return "sms:" + encodeURL(number);
}

std::string telAddress(std::string_view number) {
    return "tel:" + encodeURL(number);
}

}  // namespace Utils

std::string urlEncode(std::string_view text) {
    // A real plus sign is escaped as %2B, so it stays distinct from a space: "a b+c" gives
    // "a+b%2Bc".
    return Utils::percentEncode(text, true);
}

int getDaysNumber(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2) {
        // Century years are leap only when divisible by 400: 2000 has 29 days in February, 1900
        // has 28.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    // Up to July the odd months have 31 days, from August the even ones, which is why July and
    // August both have 31.
    if (month <= 7) return month % 2 == 1 ? 31 : 30;
    return month % 2 == 0 ? 31 : 30;
}

std::string getHash(std::string_view text) {
    return engine::crypto::sha1Hex(text);
}

std::string getDirPath(std::string_view moduleName) {
    const size_t dot = moduleName.rfind('.');
    if (dot == std::string_view::npos) return "";
    return std::string(moduleName.substr(0, dot));
}

std::string getParentDir(std::string_view moduleName, int n) {
    std::string path(moduleName);
    // "a.b.c" with n = 2 gives "a". Once the dots run out the path is empty and stays so; n of 0
    // or less returns the name unchanged.
    for (int i = 0; i < n; ++i) path = getDirPath(path);
    return path;
}

void p(const nlohmann::json& value) {
    engine::log::line(engine::json::prettyPrint(value));
}

std::string toLowerAscii(std::string_view text) {
    return engine::text::toLowerAscii(text);
}
