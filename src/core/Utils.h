#pragma once

// The shared helpers: list and callback tools, colours, URL encodings, the per-user view and
// wording rules, hashes and module paths. Dates, money and numbers in texts have their own
// headers, included here so that one include serves a screen.
//
// Lists are std::vector or nlohmann::json arrays; maps are std::map or nlohmann::json objects.
// Helpers that display things (groups, scales, images, text trimming, opening links, keyboard)
// live with the engine's display.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DateText.h"
#include "core/MoneyText.h"
#include "core/NumberText.h"
#include "engine/native/Alerts.h"

namespace Utils {

namespace detail {
template <class T>
inline constexpr bool is_json = std::is_same_v<std::decay_t<T>, nlohmann::json>;
}

// First element for which pred holds, or nothing.
template <class List, class Pred>
auto find(const List& list, Pred pred) -> std::optional<std::decay_t<decltype(*std::begin(list))>> {
    for (const auto& element : list) {
        if (pred(element)) return element;
    }
    return std::nullopt;
}

// New list of every element for which pred holds, in order.
template <class List, class Pred>
List findAll(const List& list, Pred pred) {
    List out;
    if constexpr (detail::is_json<List>) out = nlohmann::json::array();
    for (const auto& element : list) {
        if (pred(element)) out.push_back(element);
    }
    return out;
}

// Removes in place every element for which pred holds, visiting from the last to the first.
template <class List, class Pred>
void filter(List& list, Pred pred) {
    if constexpr (detail::is_json<List>) {
        if (!list.is_array()) return;
    }
    for (size_t i = list.size(); i-- > 0;) {
        if (pred(list[i])) {
            if constexpr (detail::is_json<List>) {
                list.erase(i);
            } else {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

template <class List, class Fn>
void performOnEach(List& list, Fn fn) {
    for (auto& element : list) fn(element);
}

// Replaces each value with fn(key, value).
template <class Fn>
void reshapeMap(nlohmann::json& map, Fn fn) {
    if (!map.is_object()) return;
    for (auto& [key, value] : map.items()) value = fn(key, value);
}
template <class K, class V, class C, class Fn>
void reshapeMap(std::map<K, V, C>& map, Fn fn) {
    for (auto& [key, value] : map) value = fn(key, value);
}

// New list of fn(element), in order.
template <class List, class Fn>
auto generateDataset(const List& list, Fn fn)
    -> std::vector<std::decay_t<decltype(fn(*std::begin(list)))>> {
    std::vector<std::decay_t<decltype(fn(*std::begin(list)))>> out;
    for (const auto& element : list) out.push_back(fn(element));
    return out;
}
// A count n stands for the list 1..n.
template <class Fn>
auto generateDataset(int count, Fn fn) -> std::vector<std::decay_t<decltype(fn(1))>> {
    std::vector<std::decay_t<decltype(fn(1))>> out;
    for (int i = 1; i <= count; ++i) out.push_back(fn(i));
    return out;
}

// Map from each text value to its key; each text element of a list value maps to the key;
// values of other types are skipped.
nlohmann::json reverseMap(const nlohmann::json& map);
std::map<std::string, std::string> reverseMap(const std::map<std::string, std::string>& map);

template <class List>
List getReversedTable(const List& list) {
    List out = list;
    std::reverse(out.begin(), out.end());
    return out;
}

// One new list with the elements of all the lists in turn.
template <class List, class... More>
List copy(const List& first, const More&... more) {
    List out = first;
    if constexpr (detail::is_json<List>) {
        if (!out.is_array()) out = nlohmann::json::array();
    }
    auto append = [&out](const auto& list) {
        for (const auto& element : list) out.push_back(element);
    };
    (append(more), ...);
    return out;
}

template <class Map>
Map copyMap(const Map& map) {
    return map;
}

// First single character of the text for which pred holds.
template <class Pred>
std::optional<char> findInString(std::string_view text, Pred pred) {
    for (char c : text) {
        if (pred(c)) return c;
    }
    return std::nullopt;
}

template <class T>
T ifoperator(bool condition, T a, T b) {
    return condition ? std::move(a) : std::move(b);
}

// A function that ignores its own arguments and calls fn(bound...).
template <class Fn, class... Bound>
auto getCallback(Fn fn, Bound... bound) {
    return [fn = std::move(fn), ... bound = std::move(bound)](auto&&...) mutable {
        return fn(bound...);
    };
}

// A function that calls fn(bound..., its own arguments...).
template <class Fn, class... Bound>
auto getInjectableCallback(Fn fn, Bound... bound) {
    return [fn = std::move(fn), ... bound = std::move(bound)](auto&&... own) mutable {
        return fn(bound..., std::forward<decltype(own)>(own)...);
    };
}

// A reducer that calls fn(accumulator, value) and returns the accumulator (collects a stream
// into a list).
template <class Fn>
auto getReduceCallback(Fn fn) {
    return [fn = std::move(fn)](auto accumulator, const auto& value) mutable {
        fn(accumulator, value);
        return accumulator;
    };
}

// Completion of a native alert: the button pressed (1-based), or none when it was taken away.
using AlertEvent = engine::AlertEvent;
using AlertCallback = std::function<void(const AlertEvent&)>;

// Calls fn() when the button with this 1-based index is clicked.
AlertCallback getAlertCallback(int index, std::function<void()> fn);
// Looks the clicked index up as text ("1", "2", ...) and calls that entry with the event.
AlertCallback getAlertMapedCallback(std::map<std::string, AlertCallback> callbacks);

// Hexadecimal digits to a number; no validation (other characters count by their distance from
// "0" or "A").
double HEXtoDEC(std::string_view text);

// "#RRGGBB", "#RRGGBBAA", "0xRRGGBB" to {r, g, b, a} in 0..1; malformed texts give {0, 0, 0}.
// A given alpha replaces the alpha component.
std::vector<double> getRGBcolor(std::string_view hex, std::optional<double> alpha = std::nullopt);

// Percent-encoding: line feeds become CR LF, every byte but ASCII letters and digits becomes
// %XX (space is %20).
std::string encodeURL(std::string_view text);

// Address of a "mailto:", "sms:" and "tel:" link with encoded parts (opened by the display
// helpers sendEmail, sendSMS, makeCall).
std::string mailtoAddress(std::string_view address, std::string_view subject,
                          std::string_view body);
std::string smsAddress(std::string_view number);
std::string telAddress(std::string_view number);

}  // namespace Utils

// Form encoding: as encodeURL, but spaces become "+".
std::string urlEncode(std::string_view text);

// Days of a month (1-12) in the Gregorian calendar; 0 for a month outside 1-12.
int getDaysNumber(int year, int month);

inline int bool_to_number(bool flag) {
    return flag ? 1 : 0;
}

// SHA-1 digest of the text as lower-case hexadecimal.
std::string getHash(std::string_view text);

// The text before the last "." ("" when there is none): the module's folder.
std::string getDirPath(std::string_view moduleName);
// getDirPath applied n times.
std::string getParentDir(std::string_view moduleName, int n = 1);

// Writes the value to the log as pretty-printed JSON.
void p(const nlohmann::json& value);

// Stands in wherever a callback is required.
inline constexpr auto doNothing = [](auto&&...) {};

// ASCII lower case (bytes outside A-Z are kept).
std::string toLowerAscii(std::string_view text);
