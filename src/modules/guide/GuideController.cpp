/*
 * Fetches a provider's tutorials through the shared ordersApi and turns the reply into models, and
 * holds the two rules applied to such a list. The request hands over the server's list unfiltered.
 * orderForGuide() then drops and sorts for display, while holdsAtGuide() answers the gate question
 * from the same unfiltered list.
 */
#include "modules/guide/GuideController.h"

#include <algorithm>

#include "Services/OrdersApi.h"
#include "models/UserModel.h"

using nlohmann::json;

void GuideController::getTutorials(const UserModel& user, Success success, Failure failure) {
    // A user without an id is sent as a JSON null.
    const json providerId = user.id() ? json(*user.id()) : json();
    // Here failure runs before getTutorials() returns, unlike the failures that come with a reply.
    if (!ordersApi) {
        if (failure) failure("Connection Error");
        return;
    }
    ordersApi->getTutorials(
        providerId, life_.whileAlive([success = std::move(success), failure = std::move(failure)](
                                         const json& reply, RequestId) {
            const bool ok = reply.is_object() && reply.value("status", json()) == "ok";
            if (!ok) {
                std::string message;
                if (reply.is_object() && reply.contains("message") && reply["message"].is_string())
                    message = reply["message"].get<std::string>();
                if (failure) failure(message);
                return;
            }
            std::vector<TutorialModel> tutorials;
            // An "ok" reply whose result is missing or not an array is a success with an empty
            // list.
            const json* result = member(reply, "result");
            if (result && result->is_array())
                for (const json& record : *result) tutorials.emplace_back(record);
            if (success) success(std::move(tutorials));
        }));
}

// Positions are given before sorting and count the inactive ones. For complete, inactive,
// optional, required in the server's order, the result is required (4), optional (3), complete
// (1).
std::vector<ListedTutorial> orderForGuide(const std::vector<TutorialModel>& tutorials) {
    std::vector<ListedTutorial> listed;
    for (std::size_t i = 0; i < tutorials.size(); ++i)
        if (tutorials[i].active()) listed.push_back({tutorials[i], static_cast<int>(i) + 1});
    auto rank = [](const TutorialModel& t) {
        if (t.complete()) return 2;
        return t.required() ? 0 : 1;
    };
    // The sort must be stable, as equal ranks would otherwise lose the server's order.
    std::stable_sort(listed.begin(), listed.end(),
                     [&](const ListedTutorial& a, const ListedTutorial& b) {
                         return rank(a.tutorial) < rank(b.tutorial);
                     });
    return listed;
}

bool holdsAtGuide(const std::vector<TutorialModel>& tutorials) {
    return std::any_of(tutorials.begin(), tutorials.end(), [](const TutorialModel& t) {
        return t.active() && t.required() && !t.complete();
    });
}
