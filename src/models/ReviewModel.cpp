/*
 * Fills a review from its record through a BaseModel builder, whose finished slots the object
 * takes over.
 */
#include "models/ReviewModel.h"

// Field name on the left, record key on the right; only the id is renamed. The mapper and the
// builder both read this one map, which keeps their slots matching, so change fields here and not
// in either user.
const nlohmann::json& ReviewModel::translationMap() {
    static const nlohmann::json map = {{"id", "review_id"},
                                       {"company_rating", "company_rating"},
                                       {"driver_rating", "driver_rating"},
                                       {"comment", "comment"},
                                       {"time", "time"}};
    return map;
}

const Model& ReviewModel::mapper() {
    static const Model m = [] {
        Model mapper;
        mapper.set_translate_table(translationMap());
        return mapper;
    }();
    return m;
}

ReviewModel::ReviewModel(nlohmann::json record) : ModelObject("ReviewModel", mapper()) {
    BaseModel builder("ReviewModel");
    builder.set_translation_map(translationMap()).set_data_model_factories({}).set_data(record);
    // Same map, same slots.
    slots_ = builder.takeSlots();
}
