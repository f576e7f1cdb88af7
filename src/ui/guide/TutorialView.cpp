/*
 * Carries a tutorial between scenes as a JSON record and opens its web page with the user and
 * assignment in the query.
 */
#include "ui/guide/TutorialView.h"

#include "core/Globals.h"
#include "core/SceneNames.h"
#include "models/UserModel.h"

using nlohmann::json;

// For link "guide?a=1", user 7 and an open assignment 12 the result is
// "guide?a=1&user_id=7&assignment_id=12&is_complete=0". A missing id leaves assignment_id empty.
std::string TutorialView::pageAddress(const TutorialModel& tutorial, std::int64_t userId) {
    const std::string link = tutorial.link().value_or("");
    // A link that already has a query gets the keys appended to it.
    const char* joiner = link.find('?') == std::string::npos ? "?" : "&";
    return link + joiner + "user_id=" + std::to_string(userId) +
           "&assignment_id=" + (tutorial.id() ? std::to_string(*tutorial.id()) : "") +
           "&is_complete=" + (tutorial.complete() ? "1" : "0");
}

// Renames each model field to its server key; fields with no text entry in the table are left out.
json TutorialView::toRecord(const TutorialModel& tutorial) {
    json record = json::object();
    const json& keys = TutorialModel::mapper().translate_table;
    // A named copy, because items() only refers to the object and would dangle on a temporary.
    const json fields = tutorial.fields();
    for (const auto& [field, value] : fields.items()) {
        if (keys.contains(field) && keys[field].is_string())
            record[keys[field].get<std::string>()] = value;
    }
    return record;
}

void TutorialView::show(engine::Phase phase, const engine::SceneParams& params) {
    if (phase != engine::Phase::Will) return;
    const json record =
        params.is_object() && params.contains("tutorial") ? params["tutorial"] : json::object();
    // Without a "tutorial" parameter the model is built from an empty object.
    const TutorialModel tutorial(record);
    const std::int64_t userId =
        globalUserModel && globalUserModel->id() ? *globalUserModel->id() : -1;
    openPage(tutorial.title().value_or(""), pageAddress(tutorial, userId), kGuideScene);
}
