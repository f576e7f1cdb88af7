/*
 * Sorts notes in place, the latest creation time first.
 */
#include "models/NotesFeed.h"

#include <algorithm>

void sortNewestFirst(std::vector<NoteModel>& list) {
    std::stable_sort(list.begin(), list.end(), [](const NoteModel& a, const NoteModel& b) {
        const auto ta = a.creation_time(), tb = b.creation_time();
        // False for two entries without a time, as a strict ordering requires.
        if (!tb) return ta.has_value();
        return ta && *ta > *tb;
    });
}
