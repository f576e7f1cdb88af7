#pragma once

// Asks the server for the signed-in provider's tutorials. The dashboard uses the same call for
// its gate, the guide for its list.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AnswerGuard.h"
#include "models/TutorialModel.h"

class UserModel;

class GuideController {
  public:
    using Success = std::function<void(std::vector<TutorialModel> tutorials)>;
    using Failure = std::function<void(const std::string& message)>;

    GuideController() = default;
    GuideController(const GuideController&) = delete;
    GuideController& operator=(const GuideController&) = delete;

    // The user's tutorials in the server's order. An answer whose status is not "ok" (a
    // connection error included) gives failure its message. Answers that arrive after this
    // controller is gone are dropped.
    void getTutorials(const UserModel& user, Success success, Failure failure);

  private:
    AnswerGuard life_;
};

// A tutorial as the guide lists it: its position (from 1) in the server's answer.
struct ListedTutorial {
    TutorialModel tutorial;
    int index = 0;
};

// The guide's order: inactive ones dropped; incomplete before complete; among the incomplete,
// required before not required; the server's order otherwise.
std::vector<ListedTutorial> orderForGuide(const std::vector<TutorialModel>& tutorials);

// Whether any of them is active, required and not complete (what holds a provider at the guide).
bool holdsAtGuide(const std::vector<TutorialModel>& tutorials);
