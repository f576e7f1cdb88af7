#include "engine/json/Json.h"

#include "engine/json/SimdjsonTree.h"

namespace engine::json {

// simdjson reads a reply several times faster than nlohmann-json; the tree is then built in
// nlohmann's own types.
nlohmann::json toTree(simdjson::dom::element e) {
    using simdjson::dom::element_type;
    switch (e.type()) {
        case element_type::OBJECT: {
            nlohmann::json o = nlohmann::json::object();
            auto& members = o.get_ref<nlohmann::json::object_t&>();
            for (auto [key, value] : simdjson::dom::object(e))
                members[std::string(key)] = toTree(value);
            return o;
        }
        case element_type::ARRAY: {
            nlohmann::json a = nlohmann::json::array();
            auto& items = a.get_ref<nlohmann::json::array_t&>();
            const simdjson::dom::array list(e);
            items.reserve(list.size());
            for (auto value : list) items.push_back(toTree(value));
            return a;
        }
        case element_type::STRING:
            return std::string(std::string_view(e));
        case element_type::INT64: {
            const int64_t v = int64_t(e);
            if (v >= 0) return static_cast<uint64_t>(v);
            return v;
        }
        case element_type::UINT64:
            return uint64_t(e);
        case element_type::DOUBLE:
            return double(e);
        case element_type::BOOL:
            return bool(e);
        case element_type::NULL_VALUE:
            return nullptr;
    }
    return nullptr;
}

simdjson::error_code parseText(std::string_view text, bool padded,
                               std::unique_ptr<simdjson::dom::parser>& own,
                               simdjson::dom::element& root) {
    // A parser's buffers are about 14 bytes for each byte of the longest text it has read; one
    // long reply would otherwise keep them for the rest of the run.
    static thread_local simdjson::dom::parser kept;
    simdjson::dom::parser* parser = &kept;
    if (text.size() > kKeptParserBytes) {
        own = std::make_unique<simdjson::dom::parser>();
        parser = own.get();
    }
    return parser->parse(text.data(), text.size(), !padded).get(root);
}

namespace {

Decoded decodeSlowly(std::string_view text) {
    Decoded out;
    try {
        out.value = nlohmann::json::parse(text.begin(), text.end());
        out.ok = true;
    } catch (const nlohmann::json::exception& e) {
        out.value = nullptr;
        out.error = e.what();
    }
    return out;
}

}  // namespace

Decoded decode(std::string_view text) {
    std::unique_ptr<simdjson::dom::parser> own;
    simdjson::dom::element root;
    if (parseText(text, false, own, root) == simdjson::SUCCESS) {
        Decoded out;
        out.value = toTree(root);
        out.ok = true;
        return out;
    }
    // Anything the fast reader refuses (huge integers, deep nesting, bad text) goes through
    // nlohmann-json, which also gives the error message.
    return decodeSlowly(text);
}

std::string encode(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string prettyPrint(const nlohmann::json& value, int indent) {
    return value.dump(indent < 0 ? 0 : indent, ' ', false,
                      nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::json
