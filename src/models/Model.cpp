/*
 * Turns server records into slots of JSON values and reads them back by type. Setting a
 * translation map builds the reverse table, the slot numbers and the factory list, all of which
 * must agree; filling then looks up each record key, runs the field's factory and stores the
 * result in its slot. Accessors go the other way, from field name to slot number to value. A
 * second path writes the same fields into a plain JSON object instead of slots. The builder at the
 * end owns its mapper and insists on a map before factories or data.
 */
#include "models/Model.h"

#include <cmath>
#include <limits>

#include "core/NumberText.h"
#include "core/Utils.h"
#include "engine/core/UsageError.h"

namespace {

const nlohmann::json& emptyObject() {
    // Static, because object() and list() return references to it when a field is absent or of
    // another type.
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

const nlohmann::json& emptyList() {
    static const nlohmann::json empty = nlohmann::json::array();
    return empty;
}

}  // namespace

// Only the mapper's address is kept, so the mapper must outlive the object and its copies. The
// slots start as null, meaning absent.
ModelObject::ModelObject(std::string modelname, const Model& mapper)
    : _modelname(std::move(modelname)), mapper_(&mapper), slots_(mapper.fieldCount()) {}

nlohmann::json ModelObject::fields() const {
    nlohmann::json out = nlohmann::json::object();
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].is_null()) out[mapper_->fieldName(static_cast<int>(i))] = slots_[i];
    }
    return out;
}

nlohmann::json ModelObject::toRecord() const {
    nlohmann::json out = nlohmann::json::object();
    const nlohmann::json& keys = mapper_->translate_table;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].is_null()) continue;
        auto key = keys.find(mapper_->fieldName(static_cast<int>(i)));
        // Values go out as stored, after any factory ran, so a rebuilt model passes them through
        // the factories again. A factory must therefore accept its own output.
        if (key != keys.end() && key->is_string()) out[key->get<std::string>()] = slots_[i];
    }
    return out;
}

const nlohmann::json* ModelObject::value(std::string_view field) const {
    const int i = mapper_->fieldIndex(field);
    // The size check matters as well as the name check: the slot vector can be shorter than the
    // mapper's field list if the map was set after this object was built.
    if (i < 0 || static_cast<size_t>(i) >= slots_.size()) return nullptr;
    const nlohmann::json& v = slots_[static_cast<size_t>(i)];
    return v.is_null() ? nullptr : &v;
}

nlohmann::json* ModelObject::slot(std::string_view field) {
    const int i = mapper_->fieldIndex(field);
    if (i < 0 || static_cast<size_t>(i) >= slots_.size()) return nullptr;
    // Unlike value(), this also returns a slot holding null, so a derived class can write to an
    // absent field.
    return &slots_[static_cast<size_t>(i)];
}

std::vector<int> ModelObject::fill(nlohmann::json&& record) {
    // Adds to what is there: fields the record lacks, or carries as null, keep their earlier
    // values.
    return mapper_->fill_slots(slots_, std::move(record));
}

std::vector<int> ModelObject::fill(const nlohmann::json& record) {
    return mapper_->fill_slots(slots_, record);
}

std::optional<std::string> ModelObject::text(std::string_view field) const {
    const nlohmann::json* v = value(field);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<double> ModelObject::number(std::string_view field) const {
    const nlohmann::json* v = value(field);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<double> ModelObject::numeric(std::string_view field) const {
    const nlohmann::json* v = value(field);
    if (!v) return std::nullopt;
    return toNumber(*v);
}

std::optional<std::int64_t> wholeNumber(const nlohmann::json& v) {
    // Unsigned first: nlohmann counts an unsigned number as an integer too.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // Checked before the cast: 9223372036854775807 passes, while 9223372036854775808 would not
        // fit and gives nothing.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (!v.is_number_float()) return std::nullopt;
    const double d = v.get<double>();
    // 12.0 gives 12, while 12.5 gives nothing. The size limit must come before the cast below,
    // since converting a double outside the 64-bit range is undefined.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9.0e15) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

const nlohmann::json* member(const nlohmann::json& record, std::string_view key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return nullptr;
    // Points into the record, so it is valid only while that member stays in place.
    return &*it;
}

std::optional<std::int64_t> ModelObject::whole(std::string_view field) const {
    const nlohmann::json* v = value(field);
    if (!v) return std::nullopt;
    return wholeNumber(*v);
}

bool ModelObject::flag(std::string_view field) const {
    const nlohmann::json* v = value(field);
    return v && v->is_boolean() && v->get<bool>();
}

bool ModelObject::isSet(std::string_view field) const {
    const nlohmann::json* v = value(field);
    // 0 and "" count as set; only absent, null and false do not.
    return v && !(v->is_boolean() && !v->get<bool>());
}

const nlohmann::json& ModelObject::object(std::string_view field) const {
    const nlohmann::json* v = value(field);
    // The reference leads into this object's slot, or to the shared empty object; don't keep it
    // past the model's lifetime or a refill.
    return v && v->is_object() ? *v : emptyObject();
}

const nlohmann::json& ModelObject::list(std::string_view field) const {
    const nlohmann::json* v = value(field);
    return v && v->is_array() ? *v : emptyList();
}

void Model::set_translate_table(nlohmann::json map) {
    translate_table = map.is_object() ? std::move(map) : nlohmann::json::object();
    reverse_translate_table = Utils::reverseMap(translate_table);
    fieldNames_.clear();
    fieldIndex_.clear();
    keyIndex_.clear();
    // A JSON object iterates in key order, so slots are numbered alphabetically and not in the
    // order the pairs were written: in the client map "address" is slot 0 and "firstname" slot 1.
    for (const auto& [field, keys] : translate_table.items()) {
        const int index = static_cast<int>(fieldNames_.size());
        fieldNames_.push_back(field);
        fieldIndex_[field] = index;
    }
    for (const auto& [key, field] : reverse_translate_table.items()) {
        // Needs fieldIndex_ complete, which is why the reverse table is walked second.
        if (field.is_string()) keyIndex_[key] = fieldIndex(field.get_ref<const std::string&>());
    }
    // Slot numbers have just changed, so the per-slot factory list is rebuilt from the same
    // factories.
    set_data_model_factories(std::move(factories));
}

void Model::set_data_model_factories(Factories map) {
    factories = std::move(map);
    // Rebuilt from scratch with one entry per slot. A factory whose name is not in the map gets no
    // slot, but stays in the table by name, where assign() can still find it.
    slotFactories_.assign(fieldNames_.size(), Factory());
    for (size_t i = 0; i < fieldNames_.size(); ++i) {
        auto it = factories.find(fieldNames_[i]);
        if (it != factories.end()) slotFactories_[i] = it->second;
    }
}

int Model::fieldIndex(std::string_view field) const {
    auto it = fieldIndex_.find(field);
    return it == fieldIndex_.end() ? -1 : it->second;
}

void Model::assign_slot(std::vector<nlohmann::json>& slots, int index, nlohmann::json raw) const {
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) return;
    nlohmann::json& slot = slots[static_cast<size_t>(index)];
    const Factory& factory = slotFactories_[static_cast<size_t>(index)];
    // Null never reaches a factory. A null factory result overwrites the slot, so an unusable new
    // value clears an older good one.
    slot = factory && !raw.is_null() ? factory(std::move(raw)) : std::move(raw);
}

std::vector<int> Model::fill_slots(std::vector<nlohmann::json>& slots,
                                   nlohmann::json&& record) const {
    std::vector<int> touched;
    if (!record.is_object()) return touched;
    // Fits the slots to this map before any index is used; existing values keep their positions.
    if (slots.size() != fieldNames_.size()) slots.resize(fieldNames_.size());
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.value().is_null()) continue;
        auto key = keyIndex_.find(it.key());
        if (key == keyIndex_.end()) continue;
        // Only mapped values are moved out; the record keeps its keys, and its unmapped values
        // stay intact.
        assign_slot(slots, key->second, std::move(it.value()));
        // Counted even when the factory returned null, so a touched slot may be empty.
        touched.push_back(key->second);
    }
    return touched;
}

std::vector<int> Model::fill_slots(std::vector<nlohmann::json>& slots,
                                   const nlohmann::json& record) const {
    std::vector<int> touched;
    if (!record.is_object()) return touched;
    if (slots.size() != fieldNames_.size()) slots.resize(fieldNames_.size());
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.value().is_null()) continue;
        auto key = keyIndex_.find(it.key());
        if (key == keyIndex_.end()) continue;
        assign_slot(slots, key->second, it.value());
        touched.push_back(key->second);
    }
    return touched;
}

const std::string* Model::fieldOf(std::string_view serverKey) const {
    auto it = reverse_translate_table.find(serverKey);
    if (it == reverse_translate_table.end() || !it->is_string()) return nullptr;
    // Points into the reverse table and is valid until the map is set again.
    return &it->get_ref<const std::string&>();
}

void Model::assign(nlohmann::json& target, const std::string& field, nlohmann::json raw) const {
    nlohmann::json value;
    if (!raw.is_null()) {
        auto factory = factories.find(field);
        if (factory != factories.end() && factory->second) {
            value = factory->second(std::move(raw));
        } else {
            value = std::move(raw);
        }
    }
    if (value.is_null()) {
        // Erasing by key needs target to be an object, and nlohmann throws otherwise; set_data
        // makes sure of that before calling.
        target.erase(field);
    } else {
        target[field] = std::move(value);
    }
}

std::vector<std::string> Model::set_data(nlohmann::json& target, const nlohmann::json& record,
                                         const nlohmann::json& reverse) const {
    std::vector<std::string> touched;
    if (!record.is_object()) return touched;
    // Any target that is not an object is replaced by an empty one, but only once the record has
    // proved to be an object.
    if (!target.is_object()) target = nlohmann::json::object();
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.value().is_null()) continue;
        auto field = reverse.find(it.key());
        if (field == reverse.end() || !field->is_string()) continue;
        const std::string& name = field->get_ref<const std::string&>();
        assign(target, name, it.value());
        touched.push_back(name);
    }
    return touched;
}

std::vector<std::string> Model::set_data(nlohmann::json& target, nlohmann::json&& record) const {
    std::vector<std::string> touched;
    if (!record.is_object()) return touched;
    if (!target.is_object()) target = nlohmann::json::object();
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.value().is_null()) continue;
        const std::string* name = fieldOf(it.key());
        if (!name) continue;
        assign(target, *name, std::move(it.value()));
        touched.push_back(*name);
    }
    return touched;
}

std::vector<std::string> Model::take_data(nlohmann::json& target, nlohmann::json&& record) const {
    if (!record.is_object()) return {};
    // Taking over the nodes would lose fields already in target, so a filled target is merged the
    // ordinary way.
    if (target.is_object() && !target.empty()) return set_data(target, std::move(record));
    target = std::move(record);
    auto& fields = *target.get_ptr<nlohmann::json::object_t*>();
    std::vector<std::string> touched;
    touched.reserve(fields.size());
    std::vector<nlohmann::json::object_t::node_type> renamed;
    auto applyFactory = [this](const std::string& field, nlohmann::json& value) {
        auto factory = factories.find(field);
        if (factory != factories.end() && factory->second) {
            value = factory->second(std::move(value));
        }
    };
    for (auto it = fields.begin(); it != fields.end();) {
        const std::string* field = it->second.is_null() ? nullptr : fieldOf(it->first);
        if (!field) {
            // Unmapped keys and nulls are dropped here, because the record itself becomes the
            // result.
            it = fields.erase(it);
            continue;
        }
        touched.push_back(*field);
        if (*field == it->first) {
            applyFactory(*field, it->second);
            // The field name equals the server key, so the node stays where it is, unless its
            // factory gives null.
            it = it->second.is_null() ? fields.erase(it) : std::next(it);
            continue;
        }
        // Renamed after the walk, so that a new key is never visited as a server key.
        auto next = std::next(it);
        // Extracting invalidates no iterator but the one extracted, so the saved successor stays
        // usable. If key "a" maps to field "b" and key "b" to field "c", putting "b" back at once
        // would let the walk rename it again to "c".
        renamed.push_back(fields.extract(it));
        renamed.back().key() = *field;
        it = next;
    }
    for (auto& node : renamed) {
        applyFactory(node.key(), node.mapped());
        if (node.mapped().is_null()) {
            // Also removes a value that an earlier node stored under this field name.
            fields.erase(node.key());
            continue;
        }
        auto result = fields.insert(std::move(node));
        // A failed insert hands the node back in result.node; its value then replaces the one
        // already there, so a renamed value wins over one kept in place.
        if (!result.inserted) result.position->second = std::move(result.node.mapped());
    }
    return touched;
}

Model makeMapper(std::initializer_list<std::pair<const char*, const char*>> fields,
                 Model::Factories factories) {
    nlohmann::json map = nlohmann::json::object();
    // A field listed twice keeps the last key given.
    for (const auto& [field, key] : fields) map[field] = key;
    Model mapper;
    mapper.set_translate_table(std::move(map));
    mapper.set_data_model_factories(std::move(factories));
    return mapper;
}

BaseModel::BaseModel(std::string modelname)
    : mapper_(std::make_unique<Model>()), object_(std::move(modelname), *mapper_) {}

BaseModel& BaseModel::set_translation_map(nlohmann::json map) {
    mapper_->set_translate_table(std::move(map));
    // Old values would sit under the wrong slot numbers, so everything filled so far is discarded.
    object_.slots_.assign(mapper_->fieldCount(), nullptr);
    hasMap_ = true;
    return *this;
}

void BaseModel::requireMap() const {
    if (!hasMap_) throw engine::UsageError("Translation map wasn't assigned");
}

BaseModel& BaseModel::set_data_model_factories(Model::Factories map) {
    requireMap();
    // Affects later fills only; values already in slots are not converted again.
    mapper_->set_data_model_factories(std::move(map));
    return *this;
}

BaseModel& BaseModel::set_data(const nlohmann::json& record) {
    requireMap();
    // model_ holds just the latest record, while object_ builds up: {"id":1} followed by a record
    // without that key leaves the field set.
    model_ = record;
    object_.fill(record);
    return *this;
}

namespace factories {

nlohmann::json toNumber(nlohmann::json raw) {
    auto n = ::toNumber(raw);
    if (!n) return nullptr;
    // A number is returned untouched, so an integer keeps its JSON type and all its digits; only
    // texts take the converted value.
    if (raw.is_number()) return raw;
    return *n;
}

nlohmann::json objectOnly(nlohmann::json raw) {
    return raw.is_object() ? std::move(raw) : nlohmann::json();
}

nlohmann::json listOnly(nlohmann::json raw) {
    return raw.is_array() ? std::move(raw) : nlohmann::json();
}

}  // namespace factories

bool searchFields(const ModelObject& model, std::initializer_list<std::string_view> fields,
                  std::string_view query) {
    for (std::string_view field : fields) {
        const nlohmann::json* v = model.value(field);
        if (!v || !v->is_string()) continue;
        // Only the field text is lower-cased, so "ann" finds "Anna" but "ANN" finds nothing. An
        // empty query matches the first field that holds text.
        if (toLowerAscii(v->get_ref<const std::string&>()).find(query) != std::string::npos) {
            return true;
        }
    }
    return false;
}
