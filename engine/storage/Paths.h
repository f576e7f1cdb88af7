#pragma once

#include <string>
#include <string_view>

// The app's four directories. Documents, temporary and caches live under one data root that the
// runtime sets at start (from --data-dir; tests use a fresh temporary folder), so a run never
// touches files outside it. The resource directory holds the read-only files shipped with the
// app; it defaults to "res" next to the executable and can be set separately.
namespace engine::storage {

enum class Directory { Documents, Resource, Temporary, Caches };

// Sets the data root and creates its documents, temporary and caches folders.
// Returns false when the folders cannot be created.
bool setDataRoot(const std::string& path);
// Empty until setDataRoot; a folder in the user's data location for runtimes without --data-dir.
std::string dataRoot();
std::string defaultDataRoot();
void setResourceDirectory(const std::string& path);

// Absolute path of a directory, without a trailing slash. Throws UsageError for the documents,
// temporary and caches directories while no data root is set.
std::string directory(Directory dir);

// Whether name is a relative path that stays inside its directory: not empty, not absolute,
// no ".." part. File names that come from outside (server replies, links) must pass this.
bool isSafeName(std::string_view name);

// Path of a file in a directory ("data/requests.json" in the resource directory, say), or an
// empty string when the name is not safe.
std::string pathFor(std::string_view name, Directory dir = Directory::Documents);

}  // namespace engine::storage
