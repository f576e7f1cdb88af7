#include "engine/crypto/JsonRecords.h"

#include "engine/crypto/Json.h"
#include "engine/crypto/SimdjsonTree.h"

namespace engine::json {

// Either the fast reader's tree (records as its elements) or, for texts it refuses, nlohmann's.
struct RecordList::Impl {
    std::vector<std::string> keys;
    simdjson::dom::parser parser;  // owns the tree the elements point into
    simdjson::dom::element root;
    std::vector<simdjson::dom::element> records;
    nlohmann::json slowRoot;
    std::vector<const nlohmann::json*> slowRecords;
    bool slow = false;
    std::vector<nlohmann::json> members;  // records x keys
};

namespace {

// "/a/b": a JSON pointer into the record; anything else names a member.
bool isPointer(const std::string& key) {
    return !key.empty() && key.front() == '/';
}

bool readFast(RecordList::Impl& impl, std::string_view text, std::string_view listKey) {
    if (impl.parser.parse(text.data(), text.size()).get(impl.root) != simdjson::SUCCESS)
        return false;
    simdjson::dom::object object;
    if (impl.root.get(object) != simdjson::SUCCESS) return true;
    simdjson::dom::array list;
    if (object.at_key(listKey).get(list) != simdjson::SUCCESS) return true;
    impl.records.reserve(list.size());
    for (simdjson::dom::element e : list)
        if (e.is_object()) impl.records.push_back(e);
    impl.members.reserve(impl.records.size() * impl.keys.size());
    for (simdjson::dom::element record : impl.records) {
        const simdjson::dom::object fields(record);
        for (const std::string& key : impl.keys) {
            simdjson::dom::element value;
            const auto found =
                isPointer(key) ? record.at_pointer(key).get(value) : fields.at_key(key).get(value);
            impl.members.push_back(found == simdjson::SUCCESS ? toTree(value) : nlohmann::json());
        }
    }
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
        for (const std::string& key : impl.keys) {
            if (isPointer(key)) {
                const nlohmann::json::json_pointer pointer(key);
                impl.members.push_back(e.contains(pointer) ? e.at(pointer) : nlohmann::json());
                continue;
            }
            auto value = e.find(key);
            impl.members.push_back(value == e.end() ? nlohmann::json() : *value);
        }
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
    if (!readFast(*impl, text, listKey)) {
        auto slow = std::make_unique<Impl>();
        slow->keys = std::move(impl->keys);
        impl = std::move(slow);
        if (!readSlowly(*impl, text, listKey)) return nullptr;
    }
    const bool isObject = impl->slow ? impl->slowRoot.is_object() : impl->root.is_object();
    if (!isObject) return nullptr;
    return std::shared_ptr<const RecordList>(new RecordList(std::move(impl)));
}

nlohmann::json RecordList::rootMember(std::string_view key) const {
    if (impl_->slow) {
        auto it = impl_->slowRoot.find(key);
        return it == impl_->slowRoot.end() ? nlohmann::json() : *it;
    }
    simdjson::dom::element value;
    if (simdjson::dom::object(impl_->root).at_key(key).get(value) != simdjson::SUCCESS)
        return nullptr;
    return toTree(value);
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
    return impl_->slow ? *impl_->slowRecords[i] : toTree(impl_->records[i]);
}

}  // namespace engine::json
