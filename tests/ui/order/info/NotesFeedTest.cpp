/*
 * Checks how text notes and photos are merged into one list by sortNewestFirst. Each case gives
 * two JSON arrays; collect turns them into NoteModel entries, the sort orders them, and shape
 * reduces the result to short words that can be compared with the expected ones. The cases cover
 * times given as numbers and as texts, equal, missing, unreadable and negative times, and an empty
 * list.
 */
#include <gtest/gtest.h>

#include "models/NotesFeed.h"

namespace {

using nlohmann::json;

// What a merged list holds, one word per entry: "n<id>" for a text note, "p<image id>" for a
// photo.
std::vector<std::string> shape(const std::vector<NoteModel>& list) {
    std::vector<std::string> out;
    // A photo without an image id would show as "p-1", so a lost id fails the comparison instead
    // of throwing.
    for (const NoteModel& n : list)
        out.push_back(n.is_image() ? "p" + std::to_string(n.image_id().value_or(-1))
                                   : "n" + std::to_string(n.id()));
    return out;
}

struct MergeCase {
    const char* name;
    json notes;
    json images;
    std::vector<std::string> expected;
};

class MergeNotes : public ::testing::TestWithParam<MergeCase> {};

// As the order controller collects them: the text notes, then the photos.
std::vector<NoteModel> collect(const json& notes, const json& images) {
    // Notes go in before photos because the equal-times case counts on it: with time 5 everywhere,
    // the sort has to leave n1, n2, p9 as collected.
    std::vector<NoteModel> out;
    for (const json& n : notes)
        if (n.is_object()) out.emplace_back(n);
    for (const json& i : images)
        if (i.is_object()) out.emplace_back(i, true);
    return out;
}

// One body serves all the cases; sortNewestFirst works in place, so the list is compared after the
// call.
TEST_P(MergeNotes, NewestFirstByTimeAsNumbers) {
    const MergeCase& c = GetParam();
    std::vector<NoteModel> list = collect(c.notes, c.images);
    sortNewestFirst(list);
    EXPECT_EQ(shape(list), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeNotes,
    ::testing::Values(
        MergeCase{"interleaved",
                  json::array({{{"id", 1}, {"note", "a"}, {"creation_time", 1700000300}},
                               {{"id", 2}, {"note", "b"}, {"creation_time", 1700000100}}}),
                  json::array({{{"id", 7}, {"uploaded", "1700000200"}, {"url", "u"}}}),
                  {"n1", "p7", "n2"}},
        // As texts "900" would sort after "1700000000".
        MergeCase{"numeric texts compare as numbers",
                  json::array({{{"id", 1}, {"note", "old"}, {"creation_time", "900"}},
                               {{"id", 2}, {"note", "new"}, {"creation_time", "1700000000"}}}),
                  json::array({{{"id", 3}, {"uploaded", "10000"}, {"url", "u"}}}),
                  {"n2", "p3", "n1"}},
        MergeCase{"equal times keep notes before photos",
                  json::array({{{"id", 1}, {"note", "a"}, {"creation_time", 5}},
                               {{"id", 2}, {"note", "b"}, {"creation_time", 5}}}),
                  json::array({{{"id", 9}, {"uploaded", 5}, {"url", "u"}}}),
                  {"n1", "n2", "p9"}},
        MergeCase{"entries without a time go last",
                  json::array({{{"id", 1}, {"note", "a"}},
                               {{"id", 2}, {"note", "b"}, {"creation_time", 3}}}),
                  json::array({{{"id", 4}, {"uploaded", "soon"}, {"url", "u"}}}),
                  {"n2", "n1", "p4"}},
        MergeCase{"negative and zero times",
                  json::array({{{"id", 1}, {"note", "a"}, {"creation_time", -5}},
                               {{"id", 2}, {"note", "b"}, {"creation_time", 0}}}),
                  json::array(),
                  {"n2", "n1"}},
        MergeCase{"nothing", json::array(), json::array(), {}}),
    [](const auto& test) {
        // GoogleTest accepts letters, digits and underscores in parameterized test names, so
        // "equal times keep notes before photos" becomes "equal_times_keep_notes_before_photos".
        // The cast keeps a negative char away from isalnum, where it would be undefined.
        std::string n = test.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
