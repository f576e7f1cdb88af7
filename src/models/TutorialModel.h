/*
 * Gives typed read access to one training assignment: its texts, its state flags and its
 * completion time.
 */
#pragma once

#include "models/Model.h"

// A training assignment.
class TutorialModel : public ModelObject {
  public:
    explicit TutorialModel(nlohmann::json record);
    static const Model& mapper();

    std::optional<std::int64_t> id() const { return whole("id"); }
    std::optional<std::string> title() const { return text("title"); }
    std::optional<std::string> description() const { return text("description"); }
    // Address of the tutorial page.
    std::optional<std::string> link() const { return text("link"); }
    bool active() const { return flag("active"); }
    bool required() const { return flag("required"); }
    // Read from its own key and not derived from completed_date(), so neither of the two can be
    // assumed from the other.
    bool complete() const { return flag("complete"); }
    // Unix seconds (numeric texts are converted).
    std::optional<double> completed_date() const { return numeric("completed_date"); }
};
