#pragma once

// The two mapping bases. A translation map names, for each model field, the server key it
// comes from; factories turn a raw value into the field's value (number conversion, decoding).
// Model objects keep their fields as JSON under the app's field names and read them through
// typed accessors that treat a value of the wrong type as absent.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// A JSON number with no fractional part that fits 64 bits.
std::optional<std::int64_t> wholeNumber(const nlohmann::json& value);
// A record's member by key, or nullptr (absent, null, or the record is no object).
const nlohmann::json* member(const nlohmann::json& record, std::string_view key);

// The records of a JSON list as models, in order; elements that are no records, and a value
// that is no list, give none: recordsAs<ClientModel>([{"id":1}, "junk", {"id":2}]) has two.
template <class T>
std::vector<T> recordsAs(const nlohmann::json& list) {
    std::vector<T> out;
    if (!list.is_array()) return out;
    for (const nlohmann::json& record : list)
        if (record.is_object()) out.emplace_back(record);
    return out;
}

class Model;

// The fields of one model object, read by name. Values sit in one slot per field of the
// model's translation map (compact: no map node per field); absent fields hold null.
class ModelObject {
  public:
    ModelObject(std::string modelname, const Model& mapper);
    virtual ~ModelObject() = default;
    ModelObject(const ModelObject&) = default;
    ModelObject(ModelObject&&) noexcept = default;
    ModelObject& operator=(const ModelObject&) = default;
    ModelObject& operator=(ModelObject&&) noexcept = default;

    std::string _modelname;

    // The present fields as a JSON object (field name -> value).
    nlohmann::json fields() const;
    // The present fields under their server keys: a record that builds an equal model again
    // (how a model travels in scene parameters and app-wide tables).
    virtual nlohmann::json toRecord() const;

    bool has(std::string_view field) const { return value(field) != nullptr; }
    // The value, or nullptr when absent (null counts as absent).
    const nlohmann::json* value(std::string_view field) const;
    // JSON text only.
    std::optional<std::string> text(std::string_view field) const;
    // JSON number only.
    std::optional<double> number(std::string_view field) const;
    // A number, or a text holding one.
    std::optional<double> numeric(std::string_view field) const;
    // A number with no fractional part.
    std::optional<std::int64_t> whole(std::string_view field) const;
    // JSON true only; absent, null and any other value are false.
    bool flag(std::string_view field) const;
    // Present and not false.
    bool isSet(std::string_view field) const;
    // The value when it is an object / array, else an empty one.
    const nlohmann::json& object(std::string_view field) const;
    const nlohmann::json& list(std::string_view field) const;

  protected:
    friend class BaseModel;
    // Fills the fields the record carries (its values moved in); returns their slot indices.
    std::vector<int> fill(nlohmann::json&& record);
    std::vector<int> fill(const nlohmann::json& record);
    // The slot of a field of the map, or nullptr.
    nlohmann::json* slot(std::string_view field);
    const Model& mapper() const { return *mapper_; }

    const Model* mapper_;
    std::vector<nlohmann::json> slots_;
};

// The mapper: fills a model object's fields from a server record.
class Model {
  public:
    using Factory = std::function<nlohmann::json(nlohmann::json raw)>;
    using Factories = std::map<std::string, Factory, std::less<>>;

    nlohmann::json translate_table = nlohmann::json::object();          // field -> server key
    nlohmann::json reverse_translate_table = nlohmann::json::object();  // server key -> field
    Factories factories;

    // Stores the map and its reverse.
    void set_translate_table(nlohmann::json map);
    void set_data_model_factories(Factories map);

    // For every key of the record that the reverse map knows and whose value is not null: the
    // field becomes factory(value) or the value itself; a null factory result removes the
    // field (absent). A record that is not an object sets nothing. Returns the fields touched.
    // The rvalue form moves the record's values instead of copying them.
    std::vector<std::string> set_data(nlohmann::json& target, const nlohmann::json& record,
                                      const nlohmann::json& reverse) const;
    std::vector<std::string> set_data(nlohmann::json& target, const nlohmann::json& record) const {
        return set_data(target, record, reverse_translate_table);
    }
    std::vector<std::string> set_data(nlohmann::json& target, nlohmann::json&& record) const;
    // As set_data into an empty target, but takes the record's own nodes over instead of
    // building new ones (renamed in place, unmapped keys dropped).
    std::vector<std::string> take_data(nlohmann::json& target, nlohmann::json&& record) const;
    // Sets one field through its factory (or removes it for a null result).
    void assign(nlohmann::json& target, const std::string& field, nlohmann::json raw) const;
    // The field name of a server key, or nullptr.
    const std::string* fieldOf(std::string_view serverKey) const;

    // Slots: one per field of the map, in the map's order.
    size_t fieldCount() const { return fieldNames_.size(); }
    int fieldIndex(std::string_view field) const;
    const std::string& fieldName(int index) const {
        return fieldNames_[static_cast<size_t>(index)];
    }
    // set_data into slots; returns the slot indices touched.
    std::vector<int> fill_slots(std::vector<nlohmann::json>& slots, nlohmann::json&& record) const;
    std::vector<int> fill_slots(std::vector<nlohmann::json>& slots,
                                const nlohmann::json& record) const;
    // One slot through its field's factory.
    void assign_slot(std::vector<nlohmann::json>& slots, int index, nlohmann::json raw) const;

  private:
    std::vector<std::string> fieldNames_;
    std::map<std::string, int, std::less<>> fieldIndex_;
    std::map<std::string, int, std::less<>> keyIndex_;  // server key -> slot
    std::vector<Factory> slotFactories_;                // per slot; empty when none
};

// A mapper from (field, server key) pairs.
Model makeMapper(std::initializer_list<std::pair<const char*, const char*>> fields,
                 Model::Factories factories = {});

// The chained builder: map first, then factories and data.
class BaseModel {
  public:
    explicit BaseModel(std::string modelname);
    BaseModel(const BaseModel&) = delete;
    BaseModel& operator=(const BaseModel&) = delete;

    BaseModel& set_translation_map(nlohmann::json map);
    // Throws engine::UsageError "Translation map wasn't assigned" before set_translation_map.
    BaseModel& set_data_model_factories(Model::Factories map);
    // Stores the record as `model` and fills the object; same error before the map.
    BaseModel& set_data(const nlohmann::json& record);

    const nlohmann::json& model() const { return model_; }
    const Model& mapper() const { return *mapper_; }
    const ModelObject& object() const { return object_; }
    // Hands the filled slots over to a model class whose mapper has the same map.
    std::vector<nlohmann::json> takeSlots() { return std::move(object_.slots_); }

  private:
    void requireMap() const;

    std::unique_ptr<Model> mapper_;
    bool hasMap_ = false;
    nlohmann::json model_;
    ModelObject object_;
};

// Factories shared by the models.
namespace factories {
// Numbers stay, numeric texts become numbers, anything else becomes absent.
nlohmann::json toNumber(nlohmann::json raw);
// Keeps an object / array, anything else becomes absent.
nlohmann::json objectOnly(nlohmann::json raw);
nlohmann::json listOnly(nlohmann::json raw);
}  // namespace factories

// Lower-cased field texts searched for a lower-case query as plain substrings; absent fields
// never match.
bool searchFields(const ModelObject& model, std::initializer_list<std::string_view> fields,
                  std::string_view query);
