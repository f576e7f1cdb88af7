/*
 * Turns the command line into an Options value, starting from the defaults in the struct and
 * overwriting a field for each option found. parseOptions walks the arguments once from left to
 * right, so a later value replaces an earlier one for the same option. Numbers go through the
 * small parsers above it and are checked against their range on the spot. The first mistake ends
 * the walk with a message in error, and the half-filled Options is dropped.
 */
#include "server/Options.h"

#include <charconv>
#include <string_view>

namespace qserver {

namespace {

// Accepts the text only when the number takes up all of it: "12x", "", " 12", "+12" and a value
// too large for int all fail. out may already be written when this returns false ("12x" leaves
// 12), so callers must not use it then.
bool parseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseVersions(std::string_view text, std::vector<int>& out) {
    // The given list replaces the default versions instead of adding to them.
    out.clear();
    while (!text.empty()) {
        size_t comma = text.find(',');
        int v = 0;
        // Without a comma, substr gets npos and takes the whole rest. "305,306" gives 305 and then
        // 306; an empty place before a comma fails, since parseInt needs at least one digit.
        if (!parseInt(text.substr(0, comma), v)) return false;
        out.push_back(v);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return true;
}

// "30" and "30d" are days; "12h", "90m" and "45s" name their unit.
bool parseLifetime(std::string_view text, int64_t& seconds) {
    // Days unless a unit letter follows. A letter alone, such as "h", leaves an empty text that
    // parseInt refuses.
    int64_t unit = 24 * 3600;
    if (!text.empty() &&
        (text.back() == 'd' || text.back() == 'h' || text.back() == 'm' || text.back() == 's')) {
        const char u = text.back();
        unit = u == 'd' ? 24 * 3600 : u == 'h' ? 3600 : u == 'm' ? 60 : 1;
        text.remove_suffix(1);
    }
    int value = 0;
    // The upper limit is 3650 days expressed in the chosen unit: 3650 for d, 87,600 for h,
    // 5,256,000 for m and 315,360,000 for s. "12h" passes and becomes 12 * 3600 = 43,200 seconds.
    if (!parseInt(text, value) || value < 1 || value > 3650 * 24 * 3600 / unit) return false;
    seconds = value * unit;
    return true;
}

}  // namespace

std::string usageText() {
    return "usage: quillora-server [--port N] [--db FILE] [--seed demo|empty] [--log FILE]\n"
           "                       [--fault LIST] [--demo-password P] [--accept-versions LIST]\n"
           "                       [--threads N] [--public-url URL] [--extra-orders N] "
           "[--control]\n"
           "                       [--rival-accepts] [--token-lifetime DAYS]\n"
           "  --port 0 picks a free port; the database is in memory unless --db names a file;\n"
           "  --fault takes e.g. drop=0.2,delay=300,garbage=0.1,status500=0.1,only=orders/\n"
           "  --control serves /control/faults on loopback: POST faults=LIST changes them\n"
           "  --rival-accepts refuses every accept as taken by another provider first\n"
           "  --token-lifetime takes days a sign-in's tokens are accepted (default 30) or 12h, "
           "90m, 45s\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. The value is taken as it stands, even when it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // An empty error is how the caller tells a request for help from a mistake, which
            // always sets a message.
            error = "";
            return std::nullopt;
        } else if (arg == "--port") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, o.port) || o.port < 0 || o.port > 65535) {
                error = "--port needs a number from 0 to 65535";
                return std::nullopt;
            }
        } else if (arg == "--db") {
            if (!value(o.db)) return std::nullopt;
        } else if (arg == "--seed") {
            if (!value(o.seed)) return std::nullopt;
            if (o.seed != "demo" && o.seed != "empty") {
                error = "--seed is demo or empty";
                return std::nullopt;
            }
        } else if (arg == "--log") {
            if (!value(o.logFile)) return std::nullopt;
        } else if (arg == "--fault") {
            // Kept as plain text; the list is not checked here.
            if (!value(o.faults)) return std::nullopt;
        } else if (arg == "--control") {
            o.control = true;
        } else if (arg == "--rival-accepts") {
            o.rivalAccepts = true;
        } else if (arg == "--demo-password") {
            if (!value(o.demoPassword)) return std::nullopt;
            if (o.demoPassword.empty()) {
                error = "--demo-password must not be empty";
                return std::nullopt;
            }
        } else if (arg == "--accept-versions") {
            if (!value(v)) return std::nullopt;
            if (!parseVersions(v, o.acceptVersions)) {
                error = "--accept-versions takes numbers separated by commas";
                return std::nullopt;
            }
        } else if (arg == "--threads") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, o.threads) || o.threads < 1 || o.threads > 2048) {
                error = "--threads needs a number from 1 to 2048";
                return std::nullopt;
            }
        } else if (arg == "--token-lifetime") {
            if (!value(v)) return std::nullopt;
            if (!parseLifetime(v, o.tokenLifetimeSeconds)) {
                error = "--token-lifetime takes days (1 to 3650) or a number with s, m, h or d";
                return std::nullopt;
            }
        } else if (arg == "--extra-orders") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, o.extraOrders) || o.extraOrders < 0 || o.extraOrders > 100000) {
                error = "--extra-orders needs a number from 0 to 100000";
                return std::nullopt;
            }
        } else if (arg == "--public-url") {
            if (!value(o.publicUrl)) return std::nullopt;
            // The empty test must come first, because back() on an empty string is undefined. An
            // address without a closing slash gets one; when the option is not given, publicUrl
            // stays empty.
            if (o.publicUrl.empty() || o.publicUrl.back() != '/') o.publicUrl += '/';
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace qserver
