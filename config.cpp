/*
 * Keeps the one Settings object in force and fills it from text. Each known key is paired with a
 * setter that parses, checks and stores a value; load() runs the ini file, the environment and the
 * command line through these setters, in that order, so later sources win. It works on a fresh
 * object, derives the addresses still empty once the server is final, and only then overwrites the
 * shared object behind settings() and mutableSettings(). secureEnough() stands apart: it judges a
 * single address, using the allowCleartext flag of the settings it is given.
 */
#include "config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

namespace config {

namespace {

void fillDerived(Settings& s);

// Built on first use from the defaults with their derived addresses, so settings() has a live chat
// page even before load() runs. It is the same object until the program ends, so references to it
// stay valid across a load() and then show the new values.
Settings& current() {
    static Settings s = [] {
        Settings d;
        fillDerived(d);
        return d;
    }();
    return s;
}

std::string trim(const std::string& s) {
    // The carriage return is in the set because getline leaves it on lines that end in CRLF.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

using Field = std::function<bool(Settings&, const std::string&)>;

Field text(std::string Settings::*member) {
    return [member](Settings& s, const std::string& v) {
        s.*member = v;
        return true;
    };
}

// Addresses the app builds paths on end in "/".
Field base(std::string Settings::*member) {
    return [member](Settings& s, const std::string& v) {
        // back() needs a character, so an empty address is refused and the one from an earlier
        // source stays.
        if (v.empty()) return false;
        s.*member = v.back() == '/' ? v : v + "/";
        return true;
    };
}

std::string lower(std::string v) {
    std::transform(v.begin(), v.end(), v.begin(), ::tolower);
    return v;
}

// "on", "true", "yes", "1" and "off", "false", "no", "0", in any case; else none.
std::optional<bool> onOffWord(const std::string& v) {
    const std::string l = lower(v);
    if (l == "1" || l == "true" || l == "yes" || l == "on") return true;
    if (l == "0" || l == "false" || l == "no" || l == "off") return false;
    return std::nullopt;
}

Field onOff(bool Settings::*member) {
    return [member](Settings& s, const std::string& v) {
        const std::optional<bool> on = onOffWord(v);
        // An unknown word leaves the field as it was, so a typo on the command line keeps the
        // value from the file or the environment.
        if (on) s.*member = *on;
        return on.has_value();
    };
}

Field highContrast() {
    return [](Settings& s, const std::string& v) {
        // Tried first because onOffWord() does not know "auto" and it would end in the refusal
        // below.
        if (lower(v) == "auto") {
            s.highContrast = Settings::HighContrast::Auto;
        } else if (const std::optional<bool> on = onOffWord(v)) {
            s.highContrast = *on ? Settings::HighContrast::On : Settings::HighContrast::Off;
        } else {
            return false;
        }
        return true;
    };
}

// A number in [low, high], written plainly ("1.5", not "1.5s").
Field number(double Settings::*member, double low, double high) {
    return [member, low, high](Settings& s, const std::string& v) {
        char* end = nullptr;
        const double n = std::strtod(v.c_str(), &end);
        // strtod leaves end at the first character it could not use, for "1.5s" the "s", so the
        // value is refused. Empty text needs its own test, as end then equals both the start and
        // the finish. The range is a negated "inside" so that NaN, for which both comparisons are
        // false, is refused too.
        if (v.empty() || end != v.c_str() + v.size() || !(n >= low && n <= high)) return false;
        s.*member = n;
        return true;
    };
}

// One table serves all three sources, so a key added here is read from each of them. Keys must be
// lower case with underscores, because load() derives the other spellings from that form.
const std::map<std::string, Field>& fields() {
    static const std::map<std::string, Field> f = {
        {"server", base(&Settings::server)},
        {"ios_store_page", text(&Settings::iosStorePage)},
        {"android_store_page", text(&Settings::androidStorePage)},
        {"web_site", text(&Settings::webSite)},
        {"web_domain", text(&Settings::webDomain)},
        {"demo_request_page", text(&Settings::demoRequestPage)},
        {"support_email", text(&Settings::supportEmail)},
        {"support_phone", text(&Settings::supportPhone)},
        {"live_chat_page", text(&Settings::liveChatPage)},
        {"shop_bags", text(&Settings::shopBags)},
        {"shop_supplies", text(&Settings::shopSupplies)},
        {"shop_detergent", text(&Settings::shopDetergent)},
        {"shop_print", text(&Settings::shopPrint)},
        {"directions_address", base(&Settings::directionsAddress)},
        {"geocoding_address", text(&Settings::geocodingAddress)},
        {"push_project_number", text(&Settings::pushProjectNumber)},
        {"map_key", text(&Settings::mapKey)},
        {"request_timeout", number(&Settings::requestTimeout, 0, 600)},
        {"reply_limit_mb", number(&Settings::replyLimitMb, 0.001, 1024)},
        {"list_reply_limit_mb", number(&Settings::listReplyLimitMb, 0.001, 4096)},
        {"download_limit_mb", number(&Settings::downloadLimitMb, 0.001, 4096)},
        {"file_transfer_seconds", number(&Settings::fileTransferSeconds, 1, 86400)},
        {"map_tiles", text(&Settings::mapTiles)},
        {"map_attribution", text(&Settings::mapAttribution)},
        {"web_engine", onOff(&Settings::webEngine)},
        {"web_engine_flags", text(&Settings::webEngineFlags)},
        {"web_engine_root_flags", text(&Settings::webEngineRootFlags)},
        {"allow_cleartext", onOff(&Settings::allowCleartext)},
        {"high_contrast", highContrast()},
    };
    return f;
}

void fillDerived(Settings& s) {
    if (s.liveChatPage.empty()) s.liveChatPage = s.server + "support/chat";
    if (s.geocodingAddress.empty()) s.geocodingAddress = s.server + "geo/lookup";
}

}  // namespace

const Settings& settings() {
    return current();
}
// Writes through this skip the setters' checks and fillDerived(), so changing the server here
// leaves the chat and geocoding addresses as they were.
Settings& mutableSettings() {
    return current();
}

bool apply(Settings& s, const std::string& key, const std::string& value) {
    auto it = fields().find(key);
    return it != fields().end() && it->second(s, value);
}

std::vector<std::string> load(const std::string& dataDir,
                              const std::map<std::string, std::string>& commandLine) {
    // Starting from the defaults and not from current() matters on a second load: an address
    // derived from the earlier server would otherwise look like one set explicitly.
    Settings s;
    std::vector<std::string> problems;
    if (!dataDir.empty()) {
        // A missing file makes the first getline fail, which leaves the defaults and reports no
        // problem.
        std::ifstream ini(dataDir + "/quillora.ini");
        std::string line;
        int n = 0;
        while (std::getline(ini, line)) {
            ++n;
            line = trim(line);
            // Only a whole line can be a comment; a "#" after a value is part of it. Section
            // headers are skipped, so a key means the same under any of them.
            if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
            // Splits at the first "=", so a value may contain more of them, as an address with a
            // query does.
            const auto eq = line.find('=');
            if (eq == std::string::npos ||
                !apply(s, trim(line.substr(0, eq)), trim(line.substr(eq + 1))))
                problems.push_back("quillora.ini line " + std::to_string(n) +
                                   " was not understood");
        }
    }
    for (const auto& [key, field] : fields()) {
        // The known keys drive the search: "reply_limit_mb" is looked up as
        // QUILLORA_REPLY_LIMIT_MB.
        std::string env = "QUILLORA_" + key;
        std::transform(env.begin(), env.end(), env.begin(), ::toupper);
        if (const char* v = std::getenv(env.c_str()))
            if (!apply(s, key, v)) problems.push_back(env + " was not understood");
    }
    for (const auto& [key, value] : commandLine) {
        std::string k = key;
        // Turns the option "reply-limit-mb" into the key "reply_limit_mb". An option that is no
        // setting is passed over without a problem entry.
        std::replace(k.begin(), k.end(), '-', '_');
        if (fields().count(k) && !apply(s, k, value))
            problems.push_back("--" + key + " was not understood");
    }
    fillDerived(s);
    current() = s;
    return problems;
}

bool secureEnough(const std::string& url, const Settings& s) {
    // Schemes and host names ignore case, so the tests run on a lower-case copy.
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (lower.rfind("https://", 0) == 0) return true;
    if (lower.rfind("http://", 0) != 0) return false;
    if (s.allowCleartext) return true;
    std::string host = lower.substr(7);
    host = host.substr(0, host.find_first_of("/?#"));
    if (!host.empty() && host[0] == '[') {  // [::1]:port
        return host.rfind("[::1]", 0) == 0;
    }
    host = host.substr(0, host.find(':'));
    if (host == "localhost") return true;
    // A loopback address is 127.x.y.z written as numbers, not a name that starts with "127.".
    int parts = 0;
    std::size_t start = 0;
    // The "<=" lets an empty host, or the empty part after a trailing dot, enter the loop once and
    // be refused there.
    while (start <= host.size()) {
        const auto dot = host.find('.', start);
        const std::string part = host.substr(start, dot == std::string::npos ? dot : dot - start);
        // The order matters: stoi runs only on one to three digits, so it can neither throw nor
        // overflow. "127.example.com" is refused here at its second part.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(part) > 255)
            return false;
        if (parts == 0 && part != "127") return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

}  // namespace config
