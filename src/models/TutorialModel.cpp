/*
 * Maps training assignment records to fields, several of which have shorter names than their
 * record keys.
 */
#include "models/TutorialModel.h"

const Model& TutorialModel::mapper() {
    // The id comes from assignment_id, the three flags lose their is_ prefix, and completed_date
    // is read from completed_on.
    static const Model m = makeMapper({{"id", "assignment_id"},
                                       {"title", "title"},
                                       {"description", "description"},
                                       {"link", "link"},
                                       {"active", "is_active"},
                                       {"required", "is_required"},
                                       {"complete", "is_complete"},
                                       {"completed_date", "completed_on"}});
    return m;
}

TutorialModel::TutorialModel(nlohmann::json record) : ModelObject("TutorialModel", mapper()) {
    fill(std::move(record));
}
