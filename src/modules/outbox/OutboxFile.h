#pragma once

// The outbox of one user on disk: FOLDER/outbox.json holds the changes in the order made and the
// draft notes; the photos lie beside it (FOLDER/photos). Every write replaces the whole file
// atomically, so a kill at any moment leaves the last complete state. A file this build cannot
// read is set aside as outbox.unreadable.json (never lost, never half used).
//
//   {"version": 1, "next_id": 8, "changes": [{...}, ...], "drafts": {"12": "Gate code 4411"}}

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "modules/outbox/Change.h"

namespace outbox {

struct Contents {
    std::vector<Change> changes;
    std::map<std::int64_t, std::string> drafts;  // by order
    std::uint64_t nextId = 1;
};

inline constexpr const char* kFileName = "outbox.json";
inline constexpr const char* kPhotoFolder = "photos";

// Nothing in it when the file is missing.
Contents readContents(const std::string& folder);
// False (and a log line) when the file cannot be written; the contents stay in memory.
bool writeContents(const std::string& folder, const Contents& contents);

}  // namespace outbox
