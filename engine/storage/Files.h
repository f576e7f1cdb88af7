#pragma once

#include "engine/storage/Paths.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

// Reading and writing the app's small files: text and JSON tables. Every write goes to a
// temporary file in the same folder that is renamed over the old file only once it is complete,
// so a crash or a full disk leaves either the old file or the new one, never a half file.
// Failures (missing file, text that does not decode, unwritable folder) come back as values.
namespace engine::storage {

struct TextRead {
    bool ok = false;
    bool missing = false;  // the file does not exist (as opposed to unreadable)
    std::string text;      // the whole file, bytes as stored
    std::string error;
    explicit operator bool() const { return ok; }
};

struct JsonRead {
    bool ok = false;
    bool missing = false;
    nlohmann::json value;  // null unless ok
    std::string error;     // missing, unreadable or not JSON
    explicit operator bool() const { return ok; }
};

struct WriteResult {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

// Files by absolute path.
TextRead readTextFile(const std::string& path);
// Creates missing parent folders. privateToUser makes the file readable by its owner only
// (mode 0600) from its first byte on.
WriteResult writeFileAtomically(const std::string& path, std::string_view bytes,
                                bool privateToUser = false);

// Files by name in one of the app's directories (names must pass isSafeName).
TextRead readText(std::string_view name, Directory dir = Directory::Documents);
WriteResult writeText(std::string_view name, std::string_view text,
                      Directory dir = Directory::Documents);
JsonRead readJson(std::string_view name, Directory dir = Directory::Documents);
// Writes the compact JSON text of value.
WriteResult writeJson(std::string_view name, const nlohmann::json& value,
                      Directory dir = Directory::Documents);
bool fileExists(std::string_view name, Directory dir = Directory::Documents);
// True when the file is gone afterwards (also when it never existed).
bool removeFile(std::string_view name, Directory dir = Directory::Documents);

namespace testhooks {
// Called after the new content is written and before it replaces the old file; returning false
// abandons the write as a crash would. Pass an empty function to remove the hook.
void setBeforeCommitHook(std::function<bool(const std::string& path)> hook);
}  // namespace testhooks

}  // namespace engine::storage
