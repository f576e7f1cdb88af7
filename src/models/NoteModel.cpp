#include "models/NoteModel.h"

#include "core/DateText.h"

const Model& NoteModel::textMapper() {
    static const Model m = makeMapper({{"id", "id"},
                                       {"related", "related"},
                                       {"note", "note"},
                                       {"creation_date", "creation_date"},
                                       {"creation_time", "creation_time"},
                                       {"author", "author"},
                                       {"author_name", "author_name"},
                                       {"type", "type"},
                                       {"system_generated", "system_generated"}},
                                      {{"creation_time", factories::toNumber}});
    return m;
}

const Model& NoteModel::imageMapper() {
    static const Model m =
        makeMapper({{"image_id", "id"}, {"creation_time", "uploaded"}, {"url", "url"}},
                   {{"creation_time", factories::toNumber}});
    return m;
}

NoteModel::NoteModel(nlohmann::json record, bool image) : ModelObject("NoteModel"), image_(image) {
    (image ? imageMapper() : textMapper()).take_data(fields_, std::move(record));
    if (!whole("id")) fields_["id"] = 0;
}

std::string NoteModel::get_date_string() const {
    auto time = creation_time();
    return time ? toNoteDate(*time) : "";
}
