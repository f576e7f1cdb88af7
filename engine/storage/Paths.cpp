/*
 * Turns a directory kind and a relative name into an absolute path, using two process-wide values:
 * the data root and an optional resource folder. setDataRoot has to succeed before the documents,
 * temporary and caches directories can be resolved, while the resource directory works without it.
 * pathFor checks the name before it asks for the directory, so an unsafe name gives an empty
 * string even while no root is set.
 */
#include "engine/storage/Paths.h"

#include "engine/core/UsageError.h"
#include "engine/storage/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace engine::storage {

namespace {
QString root;
QString resources;

QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

const char* folderOf(Directory dir) {
    switch (dir) {
        case Directory::Documents:
            return "documents";
        case Directory::Temporary:
            return "temporary";
        case Directory::Caches:
            return "caches";
        // Resources do not live under the data root; directory() answers for them before it gets
        // here.
        case Directory::Resource:
            break;
    }
    return "";
}

QString resourceDir() {
    if (!resources.isEmpty()) return resources;
    // Qt knows the executable's folder only once the application object exists; until then the
    // working directory stands in. The choice is made on each call, so nothing stale is kept.
    const QString base =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(base + "/res");
}
}  // namespace

bool setDataRoot(const std::string& path) {
    const QString absolute = QDir::cleanPath(QDir(q(path)).absolutePath());
    // The root and its three folders are the app's own: narrowed even when an older build left
    // them open to others.
    if (!makePrivateFolders(absolute.toStdString()) || !keepPrivate(absolute.toStdString()))
        return false;
    for (Directory d : {Directory::Documents, Directory::Temporary, Directory::Caches}) {
        const std::string folder = (absolute + "/" + folderOf(d)).toStdString();
        if (!makePrivateFolders(folder) || !keepPrivate(folder)) return false;
    }
    // Assigned only when every folder is ready, so a failed call leaves the earlier root in force.
    root = absolute;
    return true;
}

std::string dataRoot() {
    return root.toStdString();
}

std::string defaultDataRoot() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
    return (base + "/Quillora").toStdString();
}

void setResourceDirectory(const std::string& path) {
    resources = path.empty() ? QString() : QDir::cleanPath(QDir(q(path)).absolutePath());
}

std::string directory(Directory dir) {
    if (dir == Directory::Resource) return resourceDir().toStdString();
    if (root.isEmpty()) throw UsageError("No data root is set");
    return (root + "/" + folderOf(dir)).toStdString();
}

bool isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Both kinds of slash split the name, and only a whole part equal to ".." is refused: "a/../b"
    // fails, "a..b" passes. A trailing slash leaves one last empty part, which is harmless.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string pathFor(std::string_view name, Directory dir) {
    if (!isSafeName(name)) return {};
    return directory(dir) + "/" + std::string(name);
}

}  // namespace engine::storage
