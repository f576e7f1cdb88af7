/*
 * Turns a server record into a note through one of two maps, chosen at construction: text records
 * keep their key names, while photo records have their id and upload time renamed so the same
 * accessors read both. Both maps make the time a number, because creation_time() ignores texts.
 */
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

NoteModel::NoteModel(nlohmann::json record, bool image)
    : ModelObject("NoteModel", image ? imageMapper() : textMapper()), image_(image) {
    // The photo map has no id field, so slot gives nullptr and id() falls back to 0.
    fill(std::move(record));
    // Image notes have no id of their own.
    if (nlohmann::json* id = slot("id"); id && !wholeNumber(*id)) *id = 0;
}

std::string NoteModel::get_date_string() const {
    auto time = creation_time();
    return time ? toNoteDate(*time) : "";
}
