// Arbitrary bytes as the form body of a v1 call to the development backend: the body is split
// into fields, and every field is read as each kind the handlers ask for. A reader either
// gives a value within its rules or refuses with a message; JSON fields never come back deeper
// than the limit; a value encoded and decoded again is the same text.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "server/Api.h"
#include "server/Form.h"
#include "server/JsonText.h"

namespace {

int depthOf(const nlohmann::json& v) {
    int deepest = 0;
    if (v.is_object() || v.is_array()) {
        for (const auto& child : v) deepest = std::max(deepest, depthOf(child));
        return deepest + 1;
    }
    return 0;
}

std::string percentEncoded(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

template <class F>
void refusedOrValid(F&& read) {
    try {
        read();
    } catch (const qserver::ApiFailure& e) {
        FUZZ_CHECK(std::string(e.what()).size() > 0);
    }
}

}  // namespace

QUILLORA_FUZZ_TARGET(serverfields)(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const qserver::Fields form = qserver::parseForm(body);

    static qserver::Database db;
    static qserver::Options options;
    static qserver::LoginThrottle throttle;
    static qserver::Context ctx{db, options, "http://127.0.0.1/", "secret", throttle};
    qserver::Call call(ctx, form, {}, std::nullopt, "", "");
    for (const auto& field : form) {
        const std::string& name = field.first;
        const std::string& value = field.second;
        refusedOrValid([&] {
            if (auto t = call.optText(name)) FUZZ_CHECK(t->size() <= 4 * qserver::textLimit(name));
        });
        refusedOrValid([&] {
            if (auto j = call.optJson(name); j && !j->is_discarded()) {
                FUZZ_CHECK(depthOf(*j) <= qserver::kMaxJsonDepth);
                FUZZ_CHECK(qserver::jsonDepth(j->dump()) == depthOf(*j));
            }
        });
        refusedOrValid([&] {
            if (auto n = call.optTime(name)) FUZZ_CHECK(*n > 0 && *n < qserver::kLatestTime);
        });
        refusedOrValid([&] {
            if (auto n = call.optWhole(name, 0, qserver::kMaxPage))
                FUZZ_CHECK(*n >= 0 && *n <= qserver::kMaxPage);
        });
        refusedOrValid([&] {
            if (auto n = call.optId(name)) FUZZ_CHECK(*n > 0);
        });
        refusedOrValid([&] {
            if (auto n = call.optNumber(name)) FUZZ_CHECK(std::isfinite(*n));
        });
        refusedOrValid([&] { call.optFlag(name); });
        // Every byte survives the form encoding.
        const qserver::Fields again = qserver::parseForm("k=" + percentEncoded(value));
        FUZZ_CHECK(again.at("k") == value);
    }
    // The body itself as a JSON field.
    const qserver::JsonText parsed = qserver::parseJsonText(body);
    if (!parsed.tooDeep && !parsed.value.is_discarded())
        FUZZ_CHECK(depthOf(parsed.value) <= qserver::kMaxJsonDepth);
    FUZZ_CHECK(!parsed.tooDeep || qserver::jsonDepth(body) > qserver::kMaxJsonDepth);
    return 0;
}
