#include "models/ReviewModel.h"

const nlohmann::json& ReviewModel::translationMap() {
    static const nlohmann::json map = {{"id", "review_id"},
                                       {"company_rating", "company_rating"},
                                       {"driver_rating", "driver_rating"},
                                       {"comment", "comment"},
                                       {"time", "time"}};
    return map;
}

ReviewModel::ReviewModel(nlohmann::json record) : ModelObject("ReviewModel") {
    BaseModel builder("ReviewModel");
    builder.set_translation_map(translationMap()).set_data_model_factories({}).set_data(record);
    fields_ = builder.takeFields();
}
