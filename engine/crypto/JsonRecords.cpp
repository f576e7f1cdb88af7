/*
 * Reads a reply that holds a list of records and pulls out chosen members without building the
 * whole tree. The fast way makes one forward pass with simdjson, keeps each record and root member
 * as a span of the text, and builds only the requested values. If any step of that pass fails, the
 * reply is read again in full through decode. Both ways fill the same table of members, record by
 * record in the order of the keys, so member works alike for either; whole records and root
 * members are decoded when asked for.
 */
#include "engine/crypto/JsonRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>

#include "engine/crypto/Json.h"
#include "engine/crypto/SimdjsonTree.h"

namespace engine::json {

// The reply's text with the places of its records and root members; the members read.
struct RecordList::Impl {
    // Names or pointers, in the caller's order; their count is the row width of `members`.
    std::vector<std::string> keys;
    // The spans below point into this buffer, so it must live unchanged as long as they do.
    simdjson::padded_string text;                               // the fast reader's copy, kept
    std::vector<std::string_view> records;                      // spans of text
    // std::less<> allows a lookup by string_view without making a string.
    std::map<std::string, std::string_view, std::less<>> root;  // spans of text
    std::vector<nlohmann::json> members;                        // records x keys
    // Read the slow way: the whole reply as nlohmann values.
    bool slow = false;
    nlohmann::json slowRoot;
    // Pointers into slowRoot, valid only while that tree is not changed.
    std::vector<const nlohmann::json*> slowRecords;
};

namespace {

// "/a/b": a JSON pointer into the record; anything else names a member.
bool isPointer(const std::string& key) {
    // An empty key counts as a member name, not as a pointer to the whole record.
    return !key.empty() && key.front() == '/';
}

// One value's text as nlohmann values; null when it does not decode.
nlohmann::json decodeSpan(std::string_view span) {
    // Kept per thread to reuse its buffers. toTree copies the value out, so the next call may
    // overwrite them.
    static thread_local simdjson::dom::parser parser;
    simdjson::dom::element e;
    if (parser.parse(span.data(), span.size()).get(e) == simdjson::SUCCESS) return toTree(e);
    // What simdjson refuses, such as a huge integer, may still decode through nlohmann-json.
    Decoded slow = decode(span);
    return slow.ok ? std::move(slow.value) : nlohmann::json();
}

nlohmann::json memberOf(const nlohmann::json& record, const std::string& key) {
    if (!isPointer(key)) {
        auto it = record.find(key);
        return it == record.end() ? nlohmann::json() : *it;
    }
    // A malformed pointer, such as one with a bad "~" escape, throws here and gives null like a
    // missing member.
    try {
        const nlohmann::json::json_pointer pointer(key);
        return record.contains(pointer) ? record.at(pointer) : nlohmann::json();
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}

// A member of an object as the tree has it: of repeated keys the last one counts.
bool lastMember(simdjson::dom::element object, std::string_view key,
                simdjson::dom::element& found) {
    simdjson::dom::object fields;
    if (object.get(fields) != simdjson::SUCCESS) return false;
    bool any = false;
    for (auto [name, value] : fields) {
        // The loop goes on after a match, since a later member of the same name replaces it.
        if (name != key) continue;
        found = value;
        any = true;
    }
    return any;
}

// A JSON pointer ("/customer/firstname", "/items/0") walked the same way.
bool pointed(simdjson::dom::element at, std::string_view pointer, simdjson::dom::element& found) {
    // Each round takes one segment: "/items/0" first gives "items" and leaves "/0", then gives "0"
    // and leaves nothing. An empty pointer leaves the value itself.
    while (!pointer.empty()) {
        pointer.remove_prefix(1);  // the "/"
        const std::size_t end = std::min(pointer.find('/'), pointer.size());
        std::string segment(pointer.substr(0, end));
        pointer.remove_prefix(end);
        // "~1" is replaced before "~0". The other order would turn "~01" into "~1" and then into
        // "/", though it stands for "~1".
        for (std::size_t i; (i = segment.find("~1")) != std::string::npos;)
            segment.replace(i, 2, "/");
        for (std::size_t i; (i = segment.find("~0")) != std::string::npos;)
            segment.replace(i, 2, "~");
        simdjson::dom::array items;
        if (at.get(items) == simdjson::SUCCESS) {
            // In an array the segment has to be an index; a name finds nothing there.
            if (segment.empty() || segment.find_first_not_of("0123456789") != std::string::npos)
                return false;
            if (items.at(std::stoul(segment)).get(at) != simdjson::SUCCESS) return false;
        } else if (!lastMember(at, segment, at)) {
            return false;
        }
    }
    found = at;
    return true;
}

// The text of a value, without building it.
bool rawText(simdjson::ondemand::value& value, simdjson::ondemand::json_type kind,
             std::string_view& span) {
    // An object or array has to be walked to find its end, which also moves the reader past it.
    if (kind == simdjson::ondemand::json_type::object) {
        simdjson::ondemand::object object;
        return value.get_object().get(object) == simdjson::SUCCESS &&
               object.raw_json().get(span) == simdjson::SUCCESS;
    }
    if (kind == simdjson::ondemand::json_type::array) {
        simdjson::ondemand::array array;
        return value.get_array().get(array) == simdjson::SUCCESS &&
               array.raw_json().get(span) == simdjson::SUCCESS;
    }
    // The token can include white space up to the next token; decodeSpan's parser ignores it.
    span = value.raw_json_token();
    return true;
}

// A scalar as nlohmann values, with the kinds nlohmann's parser gives (as toTree).
bool scalarTree(simdjson::ondemand::value& value, simdjson::ondemand::json_type kind,
                nlohmann::json& out) {
    using simdjson::ondemand::json_type;
    switch (kind) {
        case json_type::string: {
            std::string_view text;
            if (value.get_string().get(text) != simdjson::SUCCESS) return false;
            // The view points into the parser's string buffer, so the text is copied.
            out = std::string(text);
            return true;
        }
        case json_type::number: {
            simdjson::ondemand::number_type type;
            if (value.get_number_type().get(type) != simdjson::SUCCESS) return false;
            if (type == simdjson::ondemand::number_type::floating_point_number) {
                double v;
                if (value.get_double().get(v) != simdjson::SUCCESS) return false;
                out = v;
            } else if (type == simdjson::ondemand::number_type::unsigned_integer) {
                uint64_t v;
                if (value.get_uint64().get(v) != simdjson::SUCCESS) return false;
                out = v;
            } else {
                int64_t v;
                if (value.get_int64().get(v) != simdjson::SUCCESS) return false;
                // Keeps the same rule as toTree: 7 is stored as unsigned, -7 as signed.
                if (v >= 0)
                    out = static_cast<uint64_t>(v);
                else
                    out = v;
            }
            return true;
        }
        case json_type::boolean: {
            bool v;
            if (value.get_bool().get(v) != simdjson::SUCCESS) return false;
            out = v;
            return true;
        }
        case json_type::null: {
            bool null = false;
            // A token that begins like null but is not null counts as a failure.
            if (value.is_null().get(null) != simdjson::SUCCESS || !null) return false;
            out = nullptr;
            return true;
        }
        default:
            return false;
    }
}

// What a record's member gives each key: the member itself (a name) or a place inside it (a
// pointer, by its first segment).
struct KeyPlan {
    std::string name;  // the member, unescaped
    bool pointer = false;
    std::string rest;  // the pointer past its first segment
};

std::vector<KeyPlan> planKeys(const std::vector<std::string>& keys) {
    std::vector<KeyPlan> plans;
    for (const std::string& key : keys) {
        KeyPlan plan;
        if (!isPointer(key)) {
            plan.name = key;
        } else {
            // The search starts after the leading "/"; with no second one the name runs to the end
            // of the key.
            const std::size_t end = std::min(key.find('/', 1), key.size());
            plan.name = key.substr(1, end - 1);
            for (std::size_t i; (i = plan.name.find("~1")) != std::string::npos;)
                plan.name.replace(i, 2, "/");
            for (std::size_t i; (i = plan.name.find("~0")) != std::string::npos;)
                plan.name.replace(i, 2, "~");
            plan.pointer = true;
            // Left escaped, because `pointed` unescapes each segment itself.
            plan.rest = key.substr(end);
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

// One member of a record, given to the keys that read it. Of repeated members the last counts:
// each sets its keys anew.
bool readMember(simdjson::ondemand::value& value, std::string_view name,
                const std::vector<KeyPlan>& plans, nlohmann::json* members) {
    bool wanted = false;
    // Several keys may read one member, for example "customer" and "/customer/firstname", so all
    // plans are checked here and again when the values are stored.
    for (const KeyPlan& plan : plans) wanted = wanted || plan.name == name;
    if (!wanted) return true;  // skipped by the reader
    simdjson::ondemand::json_type kind;
    if (value.type().get(kind) != simdjson::SUCCESS) return false;
    const bool composite = kind == simdjson::ondemand::json_type::object ||
                           kind == simdjson::ondemand::json_type::array;
    if (!composite) {
        nlohmann::json scalar;
        if (!scalarTree(value, kind, scalar)) return false;
        // A scalar has nothing inside it, so a pointer with more segments gives null.
        for (std::size_t k = 0; k < plans.size(); ++k)
            if (plans[k].name == name)
                members[k] = plans[k].pointer && !plans[k].rest.empty() ? nlohmann::json() : scalar;
        return true;
    }
    std::string_view span;
    if (!rawText(value, kind, span)) return false;
    // The span is parsed once for all keys that read it, and toTree copies their values out before
    // the parser is used again.
    static thread_local simdjson::dom::parser parser;
    simdjson::dom::element tree;
    if (parser.parse(span.data(), span.size()).get(tree) != simdjson::SUCCESS) return false;
    for (std::size_t k = 0; k < plans.size(); ++k) {
        if (plans[k].name != name) continue;
        simdjson::dom::element found;
        const bool at = !plans[k].pointer || pointed(tree, plans[k].rest, found);
        // Null is stored even when an earlier member of the same name had a match, because the
        // later member counts.
        members[k] = !at ? nlohmann::json() : toTree(plans[k].pointer ? found : tree);
    }
    return true;
}

// One record: its members read in one pass over its text, and the span of that text kept.
bool readRecord(RecordList::Impl& impl, const std::vector<KeyPlan>& plans,
                simdjson::ondemand::document& doc, simdjson::ondemand::value& item) {
    // Taken before get_object moves the reader on; only its start, the opening brace, is used.
    const std::string_view first = item.raw_json_token();
    simdjson::ondemand::object record;
    if (item.get_object().get(record) != simdjson::SUCCESS) return false;
    const std::size_t at = impl.members.size();
    // The new row starts as nulls, which is what a key keeps when the record lacks that member.
    impl.members.resize(at + plans.size());
    for (auto result : record) {
        simdjson::ondemand::field field;
        if (std::move(result).get(field) != simdjson::SUCCESS) return false;
        std::string_view name;
        if (field.unescaped_key().get(name) != simdjson::SUCCESS) return false;
        simdjson::ondemand::value value = field.value();
        // The row's address is worked out after the resize, which may have moved the table.
        if (!readMember(value, name, plans, impl.members.data() + at)) return false;
    }
    // The record ends where the next token (a comma or the list's end) begins.
    const char* end = nullptr;
    if (doc.current_location().get(end) != simdjson::SUCCESS) return false;
    std::string_view span(first.data(), static_cast<std::size_t>(end - first.data()));
    // Cuts the space between the closing brace and the next token: the text `{"a":1} ,` leaves
    // `{"a":1}`. The cast is needed because isspace is undefined for negative values.
    while (!span.empty() && std::isspace(static_cast<unsigned char>(span.back())))
        span.remove_suffix(1);
    impl.records.push_back(span);
    return true;
}

// Locates the records and the root members without building them. False when the fast reader
// refuses the text (it is then read the slow way); `isObject` tells whether the root is one.
bool locate(RecordList::Impl& impl, std::string_view listKey, bool& isObject) {
    // The parser and document end with this function, so what is kept must be a copy or a span of
    // impl.text.
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document doc;
    if (parser.iterate(impl.text).get(doc) != simdjson::SUCCESS) return false;
    simdjson::ondemand::json_type type;
    if (doc.type().get(type) != simdjson::SUCCESS) return false;
    isObject = type == simdjson::ondemand::json_type::object;
    // No failure: the text need not be read again, and `read` gives null for a root that is no
    // object.
    if (!isObject) return true;
    simdjson::ondemand::object root;
    if (doc.get_object().get(root) != simdjson::SUCCESS) return false;
    for (auto result : root) {
        simdjson::ondemand::field field;
        if (std::move(result).get(field) != simdjson::SUCCESS) return false;
        std::string_view key;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS) return false;
        simdjson::ondemand::value value = field.value();
        simdjson::ondemand::json_type kind;
        if (value.type().get(kind) != simdjson::SUCCESS) return false;
        std::string_view span;
        if (key == listKey && kind == simdjson::ondemand::json_type::array) {
            // A repeated list replaces the records and rows of the earlier one.
            impl.records.clear();
            impl.members.clear();
            const std::vector<KeyPlan> plans = planKeys(impl.keys);
            for (auto element : value.get_array()) {
                simdjson::ondemand::value item;
                if (std::move(element).get(item) != simdjson::SUCCESS) return false;
                simdjson::ondemand::json_type itemKind;
                if (item.type().get(itemKind) != simdjson::SUCCESS) return false;
                // Elements that are no records are skipped.
                if (itemKind != simdjson::ondemand::json_type::object) continue;
                if (!readRecord(impl, plans, doc, item)) return false;
            }
            // The loop over the elements has already moved the reader past the list.
            continue;
        }
        if (!rawText(value, kind, span)) return false;
        // The unescaped key is copied because it lies in the parser's buffer; the value stays a
        // span of the text. A repeated key overwrites the earlier span.
        impl.root[std::string(key)] = span;
    }
    // Nothing may follow the root object: past its end the reader is out of bounds.
    const char* after = nullptr;
    // An error is the good outcome here. For `{"a":1} x` the location is still valid, so this
    // gives false and the slow reader has to decide.
    return doc.current_location().get(after) != simdjson::SUCCESS;
}

bool readFast(RecordList::Impl& impl, std::string_view text, std::string_view listKey,
              bool& isObject) {
    // simdjson reads in blocks past the end of its input, so the text is copied into a buffer with
    // padding.
    impl.text = simdjson::padded_string(text);
    return locate(impl, listKey, isObject);
}

bool readSlowly(RecordList::Impl& impl, std::string_view text, std::string_view listKey) {
    Decoded decoded = decode(text);
    if (!decoded.ok) return false;
    impl.slow = true;
    // The tree is moved to its final place before pointers to its elements are taken.
    impl.slowRoot = std::move(decoded.value);
    // A root that is no object, or one without the list, still counts as read; there are just no
    // records.
    if (!impl.slowRoot.is_object()) return true;
    auto list = impl.slowRoot.find(listKey);
    if (list == impl.slowRoot.end() || !list->is_array()) return true;
    for (const nlohmann::json& e : *list) {
        if (!e.is_object()) continue;
        impl.slowRecords.push_back(&e);
        // One value for each key, missing ones as null, so a row has the same width as in the fast
        // way.
        for (const std::string& key : impl.keys) impl.members.push_back(memberOf(e, key));
    }
    return true;
}

}  // namespace

RecordList::RecordList(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RecordList::~RecordList() = default;

// Null when neither reader accepts the text or the root is no object. An object without the list
// gives a RecordList of size 0.
std::shared_ptr<const RecordList> RecordList::read(std::string_view text, std::string_view listKey,
                                                   std::vector<std::string> keys) {
    auto impl = std::make_unique<Impl>();
    impl->keys = std::move(keys);
    bool isObject = false;
    if (!readFast(*impl, text, listKey, isObject)) {
        // Starts from an empty Impl, because the failed pass may have left some records and part
        // of a row behind. Only the keys are carried over.
        auto slow = std::make_unique<Impl>();
        slow->keys = std::move(impl->keys);
        impl = std::move(slow);
        if (!readSlowly(*impl, text, listKey)) return nullptr;
        isObject = impl->slowRoot.is_object();
    }
    if (!isObject) return nullptr;
    return std::shared_ptr<const RecordList>(new RecordList(std::move(impl)));
}

// A missing member and a JSON null look the same. After a fast read the value is decoded anew on
// each call, so a caller that needs it repeatedly should keep it.
nlohmann::json RecordList::rootMember(std::string_view key) const {
    if (impl_->slow) {
        auto it = impl_->slowRoot.find(key);
        return it == impl_->slowRoot.end() ? nlohmann::json() : *it;
    }
    auto it = impl_->root.find(key);
    return it == impl_->root.end() ? nlohmann::json() : decodeSpan(it->second);
}

std::size_t RecordList::size() const {
    return impl_->slow ? impl_->slowRecords.size() : impl_->records.size();
}

const nlohmann::json& RecordList::member(std::size_t i, std::size_t key) const {
    static const nlohmann::json none;
    // With 3 keys, key 1 of record 2 is at 2 * 3 + 1 = 7.
    const std::size_t at = i * impl_->keys.size() + key;
    // The key is checked on its own: with 3 keys, key 3 of record 0 would otherwise reach the
    // first value of record 1. The reference returned is into this list, or to a shared null when
    // out of range.
    return i < size() && key < impl_->keys.size() && at < impl_->members.size() ? impl_->members[at]
                                                                                : none;
}

nlohmann::json RecordList::record(std::size_t i) const {
    if (i >= size()) return nullptr;
    // Gives the full record, not just the chosen keys, and after a fast read decodes it on each
    // call.
    return impl_->slow ? *impl_->slowRecords[i] : decodeSpan(impl_->records[i]);
}

}  // namespace engine::json
