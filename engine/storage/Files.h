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
//
// What the app keeps is its user's alone, whatever the process's umask: every folder it makes
// is readable by its owner only (0700) and every file it writes too (0600), from the first byte
// on. Writers outside this file (downloads, the picture store, photos) use the two helpers.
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
// Creates missing parent folders.
WriteResult writeFileAtomically(const std::string& path, std::string_view bytes);

// Makes the folders of path that are missing, each 0700 (those already there stay as they are).
bool makePrivateFolders(const std::string& path);
// Narrows a file to 0600, or a folder to 0700.
bool keepPrivate(const std::string& path);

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
