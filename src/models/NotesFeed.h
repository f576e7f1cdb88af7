#pragma once

// The order of an order's notes list: its text notes and the photos attached to it, newest
// first.
//
// Example: notes created at 1700000300 and 1700000100 and a photo uploaded at "1700000200"
// (numeric text) come out as the note of ...300, the photo, the note of ...100. Times are
// compared as numbers, so "900" (15 minutes after the epoch) sorts after "1700000000".

#include <vector>

#include "models/NoteModel.h"

// Newest first by creation_time; equal times keep the order they came in; entries without a
// time go last.
void sortNewestFirst(std::vector<NoteModel>& list);
