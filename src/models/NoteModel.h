#pragma once

#include "models/Model.h"

// A note of an order: a text note, or (image = true) a photo attached to the order. Image notes
// have id 0 and their server id in image_id.
class NoteModel : public ModelObject {
  public:
    explicit NoteModel(nlohmann::json record, bool image = false);
    static const Model& textMapper();
    static const Model& imageMapper();

    bool is_image() const { return image_; }
    std::int64_t id() const { return whole("id").value_or(0); }
    std::optional<std::int64_t> image_id() const { return whole("image_id"); }
    std::optional<std::string> url() const { return text("url"); }
    const nlohmann::json* related() const { return value("related"); }
    std::optional<std::string> note() const { return text("note"); }
    const nlohmann::json* creation_date() const { return value("creation_date"); }
    // Unix seconds (numeric texts are converted).
    std::optional<double> creation_time() const { return number("creation_time"); }
    const nlohmann::json* author() const { return value("author"); }
    std::optional<std::string> author_name() const { return text("author_name"); }
    const nlohmann::json* type() const { return value("type"); }
    bool system_generated() const { return flag("system_generated"); }

    // "Mar 08 2024, 03:07 PM"; "" without a creation time.
    std::string get_date_string() const;

  private:
    bool image_ = false;
};
