#pragma once

// JSON text written straight into a string, for replies too long to build as nlohmann values
// first (a list of 50,000 orders). The text is byte for byte what nlohmann's
// dump(-1, ' ', false, error_handler_t::replace) writes for the same values, so a reply reads
// the same whichever way it was made:
// - strings: '"', '\\' and the control characters escaped ("\n", "\u001f"), all else copied
//   as it is ('/', DEL, valid UTF-8); each invalid UTF-8 sequence becomes U+FFFD, as much of
//   it as is a valid beginning ("\xE2\x82" + "A" is U+FFFD then "A"; "\xC0\xAF" is two);
// - doubles: the shortest text that reads back the same, always with a point or an exponent
//   (2.0, 0.08, 1e+16); NaN and infinities as null;
// - objects: the caller writes the keys in ascending byte order, the order nlohmann's objects
//   keep them in.
//
//     std::string text;
//     JsonWriter w(text);
//     w.beginObject().field("id", int64_t{7}).key("tags").beginArray().value("a").endArray();
//     w.endObject();  // text is {"id":7,"tags":["a"]}

#include <cstdint>
#include <string>
#include <string_view>

namespace qserver {

class JsonWriter {
  public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The key of the object member whose value comes next.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(int64_t number);
    JsonWriter& value(int number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(double number);
    JsonWriter& value(bool flag);
    JsonWriter& null();
    // Text that is already JSON (a value written before).
    JsonWriter& raw(std::string_view json);

    template <class T>
    JsonWriter& field(std::string_view name, const T& v) {
        return key(name).value(v);
    }

    std::string& text() { return out_; }

  private:
    void separate();

    std::string& out_;
    bool needComma_ = false;
};

// A string as a JSON string, quotes included, appended to out.
void appendJsonString(std::string& out, std::string_view text);
// A double as JSON, appended to out.
void appendJsonNumber(std::string& out, double number);

}  // namespace qserver
