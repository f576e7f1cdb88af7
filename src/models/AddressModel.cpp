/*
 * Holds a postal address as a record whose fields are named by the mapper, and writes it out in
 * several forms: a keyed record, JSON for the address parts, a display line and a directions link.
 * The text forms pass each part through counting, so very short parts drop out, while the JSON
 * forms keep what is stored. Links start with the base address held in directionsSlot, which must
 * be set before to_map_string is called.
 */
#include "models/AddressModel.h"

#include "core/Utils.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace {

std::string& directionsSlot() {
    // Created on first use, so it is ready even when called during static initialisation. The
    // setter and the getter share this one string.
    static std::string address;
    return address;
}

// A part of an address counts when it is a text longer than one character.
std::optional<std::string> counting(const std::optional<std::string>& part) {
    // size() counts bytes, so "-" is dropped, while a single non-ASCII letter in UTF-8 passes.
    if (part && part->size() > 1) return part;
    return std::nullopt;
}

std::string mapText(const AddressModel& a) {
    // The space is added even when the street is missing, so the text then begins with a blank.
    // Street "5 Main St", city "Salem" and zip "97301" give "5 Main St Salem 97301".
    std::string out = counting(a.address()).value_or("") + " ";
    if (auto p = counting(a.address2())) out += *p + " ";
    if (auto p = counting(a.city())) out += *p + " ";
    if (auto p = counting(a.state())) out += *p + " ";
    if (auto p = counting(a.zip())) out += *p;
    return out;
}

}  // namespace

void setDirectionsBaseAddress(std::string address) {
    directionsSlot() = std::move(address);
}
const std::string& directionsBaseAddress() {
    return directionsSlot();
}

std::optional<nlohmann::json> decodeAddressRecord(const nlohmann::json& value) {
    if (value.is_object()) return value;
    if (!value.is_string()) return std::nullopt;
    nlohmann::json current = value;
    // A server may encode the address twice; every round makes the text shorter.
    while (current.is_string()) {
        // The result needs its own variable, because the decoder reads the text held inside
        // current, which the move below replaces.
        auto decoded = engine::json::decode(current.get_ref<const std::string&>());
        if (!decoded) return std::nullopt;
        current = std::move(decoded.value);
    }
    // Text that decodes to a number, list or null also leaves the loop, and is turned away here.
    if (current.is_object()) return current;
    return std::nullopt;
}

const Model& AddressModel::mapper() {
    // Each pair is the field name used in this class, then the key in the record. They differ only
    // for zip, which is read from "zipcode".
    static const Model m = makeMapper({{"id", "id"},
                                       {"name", "name"},
                                       {"zip", "zipcode"},
                                       {"address", "address"},
                                       {"address2", "address2"},
                                       {"city", "city"},
                                       {"state", "state"},
                                       {"latitude", "latitude"},
                                       {"longitude", "longitude"},
                                       {"is_default", "is_default"}});
    return m;
}

AddressModel::AddressModel(nlohmann::json record) : ModelObject("AddressModel", mapper()) {
    // Must come before the move, which leaves record without its content.
    fill(record);
    raw_ = std::move(record);
}

nlohmann::json AddressModel::get_raw() const {
    nlohmann::json out = nlohmann::json::object();
    // Built from the current field values, not from raw_, so keys the mapper does not list are
    // absent. The field zip goes out as "zipcode".
    for (const auto& [field, key] : mapper().translate_table.items()) {
        if (const nlohmann::json* v = value(field); v && key.is_string()) {
            out[key.get<std::string>()] = *v;
        }
    }
    return out;
}

bool AddressModel::isEquals(const AddressModel& other) const {
    // Only the postal parts count: two addresses with different ids, names or coordinates can
    // still be equal.
    for (const char* field : {"zip", "address", "address2", "state", "city"}) {
        const nlohmann::json* a = value(field);
        const nlohmann::json* b = other.value(field);
        // A part missing on both sides counts as equal, on one side as different. The values are
        // compared as JSON, so the text "97301" differs from the number 97301.
        if ((a == nullptr) != (b == nullptr)) return false;
        if (a && *a != *b) return false;
    }
    return true;
}

std::string AddressModel::get_title() const {
    auto n = name();
    if (n && !n->empty()) return *n;
    // An address without a name shows its postal line instead.
    return to_string();
}

std::string AddressModel::to_json() const {
    nlohmann::json out = nlohmann::json::object();
    // Key first, then field. Absent parts are left out rather than written as null, and id, name
    // and coordinates are not included.
    const std::pair<const char*, const char*> parts[] = {{"zipcode", "zip"},
                                                         {"address", "address"},
                                                         {"address2", "address2"},
                                                         {"state", "state"},
                                                         {"city", "city"}};
    for (const auto& [key, field] : parts) {
        if (const nlohmann::json* v = value(field)) out[key] = *v;
    }
    return engine::json::encode(out);
}

std::string AddressModel::to_string() const {
    // The comma is written even without a street, so an address with no usable part gives ", ".
    // Street "5 Main St", city "Salem" and zip "97301" give "5 Main St, Salem 97301".
    std::string out = counting(address()).value_or("") + ", ";
    if (auto p = counting(address2())) out += *p + ", ";
    if (auto p = counting(city())) out += *p + " ";
    if (auto p = counting(state())) out += *p + " ";
    if (auto p = counting(zip())) out += *p;
    return out;
}

std::string AddressModel::to_map_string(const AddressModel* other) const {
    // With a second address the route runs from this one to other; without it, this address is the
    // destination and no origin is given. Each address is encoded separately, so an "&" inside a
    // street cannot split the query.
    if (other) {
        std::string link = directionsBaseAddress() + "?api=1&origin=" + urlEncode(mapText(*this)) +
                           "&destination=" + urlEncode(mapText(*other));
        engine::log::line(link);
        return link;
    }
    return directionsBaseAddress() + "?api=1&destination=" + urlEncode(mapText(*this));
}
