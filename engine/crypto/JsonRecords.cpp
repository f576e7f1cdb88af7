#include "engine/crypto/JsonRecords.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/crypto/Json.h"
#include "engine/crypto/SimdjsonTree.h"

namespace engine::json {

// The reply's text with the places of its records and root members; the members read.
struct RecordList::Impl {
    std::vector<std::string> keys;
    simdjson::padded_string text;                               // the fast reader's copy, kept
    std::vector<std::string_view> records;                      // spans of text
    std::map<std::string, std::string_view, std::less<>> root;  // spans of text
    std::vector<nlohmann::json> members;                        // records x keys
    // Read the slow way: the whole reply as nlohmann values.
    bool slow = false;
    nlohmann::json slowRoot;
    std::vector<const nlohmann::json*> slowRecords;
};

namespace {

// "/a/b": a JSON pointer into the record; anything else names a member.
bool isPointer(const std::string& key) {
    return !key.empty() && key.front() == '/';
}

// One value's text as nlohmann values; null when it does not decode.
nlohmann::json decodeSpan(std::string_view span) {
    static thread_local simdjson::dom::parser parser;
    simdjson::dom::element e;
    if (parser.parse(span.data(), span.size()).get(e) == simdjson::SUCCESS) return toTree(e);
    Decoded slow = decode(span);
    return slow.ok ? std::move(slow.value) : nlohmann::json();
}

nlohmann::json memberOf(const nlohmann::json& record, const std::string& key) {
    if (!isPointer(key)) {
        auto it = record.find(key);
        return it == record.end() ? nlohmann::json() : *it;
    }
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
        if (name != key) continue;
        found = value;
        any = true;
    }
    return any;
}

// A JSON pointer ("/customer/firstname", "/items/0") walked the same way.
bool pointed(simdjson::dom::element at, std::string_view pointer, simdjson::dom::element& found) {
    while (!pointer.empty()) {
        pointer.remove_prefix(1);  // the "/"
        const std::size_t end = std::min(pointer.find('/'), pointer.size());
        std::string segment(pointer.substr(0, end));
        pointer.remove_prefix(end);
        for (std::size_t i; (i = segment.find("~1")) != std::string::npos;)
            segment.replace(i, 2, "/");
        for (std::size_t i; (i = segment.find("~0")) != std::string::npos;)
            segment.replace(i, 2, "~");
        simdjson::dom::array items;
        if (at.get(items) == simdjson::SUCCESS) {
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

// The members of one record; the fast reader's own lookups unless the record needs the slow way.
void readMembers(RecordList::Impl& impl, std::string_view span) {
    static thread_local simdjson::dom::parser parser;
    simdjson::dom::element record;
    if (parser.parse(span.data(), span.size()).get(record) != simdjson::SUCCESS) {
        const nlohmann::json tree = decodeSpan(span);
        for (const std::string& key : impl.keys) impl.members.push_back(memberOf(tree, key));
        return;
    }
    for (const std::string& key : impl.keys) {
        simdjson::dom::element value;
        const bool found =
            isPointer(key) ? pointed(record, key, value) : lastMember(record, key, value);
        impl.members.push_back(found ? toTree(value) : nlohmann::json());
    }
}

// The text of a value, without building it.
bool rawText(simdjson::ondemand::value& value, simdjson::ondemand::json_type kind,
             std::string_view& span) {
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
    span = value.raw_json_token();
    return true;
}

// Locates the records and the root members without building them. False when the fast reader
// refuses the text (it is then read the slow way); `isObject` tells whether the root is one.
bool locate(RecordList::Impl& impl, std::string_view listKey, bool& isObject) {
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document doc;
    if (parser.iterate(impl.text).get(doc) != simdjson::SUCCESS) return false;
    simdjson::ondemand::json_type type;
    if (doc.type().get(type) != simdjson::SUCCESS) return false;
    isObject = type == simdjson::ondemand::json_type::object;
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
            impl.records.clear();
            for (auto element : value.get_array()) {
                simdjson::ondemand::value item;
                if (std::move(element).get(item) != simdjson::SUCCESS) return false;
                simdjson::ondemand::object record;
                // Elements that are no records are skipped.
                if (item.get_object().get(record) != simdjson::SUCCESS) continue;
                if (record.raw_json().get(span) != simdjson::SUCCESS) return false;
                impl.records.push_back(span);
            }
            continue;
        }
        if (!rawText(value, kind, span)) return false;
        impl.root[std::string(key)] = span;
    }
    // Nothing may follow the root object: past its end the reader is out of bounds.
    const char* after = nullptr;
    return doc.current_location().get(after) != simdjson::SUCCESS;
}

bool readFast(RecordList::Impl& impl, std::string_view text, std::string_view listKey,
              bool& isObject) {
    impl.text = simdjson::padded_string(text);
    if (!locate(impl, listKey, isObject)) return false;
    impl.members.reserve(impl.records.size() * impl.keys.size());
    for (std::string_view span : impl.records) readMembers(impl, span);
    return true;
}

bool readSlowly(RecordList::Impl& impl, std::string_view text, std::string_view listKey) {
    Decoded decoded = decode(text);
    if (!decoded.ok) return false;
    impl.slow = true;
    impl.slowRoot = std::move(decoded.value);
    if (!impl.slowRoot.is_object()) return true;
    auto list = impl.slowRoot.find(listKey);
    if (list == impl.slowRoot.end() || !list->is_array()) return true;
    for (const nlohmann::json& e : *list) {
        if (!e.is_object()) continue;
        impl.slowRecords.push_back(&e);
        for (const std::string& key : impl.keys) impl.members.push_back(memberOf(e, key));
    }
    return true;
}

}  // namespace

RecordList::RecordList(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RecordList::~RecordList() = default;

std::shared_ptr<const RecordList> RecordList::read(std::string_view text, std::string_view listKey,
                                                   std::vector<std::string> keys) {
    auto impl = std::make_unique<Impl>();
    impl->keys = std::move(keys);
    bool isObject = false;
    if (!readFast(*impl, text, listKey, isObject)) {
        auto slow = std::make_unique<Impl>();
        slow->keys = std::move(impl->keys);
        impl = std::move(slow);
        if (!readSlowly(*impl, text, listKey)) return nullptr;
        isObject = impl->slowRoot.is_object();
    }
    if (!isObject) return nullptr;
    return std::shared_ptr<const RecordList>(new RecordList(std::move(impl)));
}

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
    const std::size_t at = i * impl_->keys.size() + key;
    return i < size() && key < impl_->keys.size() && at < impl_->members.size() ? impl_->members[at]
                                                                                : none;
}

nlohmann::json RecordList::record(std::size_t i) const {
    if (i >= size()) return nullptr;
    return impl_->slow ? *impl_->slowRecords[i] : decodeSpan(impl_->records[i]);
}

}  // namespace engine::json
