/*
 * Reads and writes text and JSON files, reporting failures as result values with an error text.
 * Calls that take a name and a directory first resolve them through pathFor, where an empty path
 * means the name was refused. Reads then go through readTextFile and writes through
 * writeFileAtomically, with the JSON calls layered on the text ones. Writing creates missing
 * folders and restricts the file to its owner before any content goes in.
 */
#include "engine/storage/Files.h"

#include "engine/json/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace engine::storage {

namespace {
// Asked just before a write is committed; returning false abandons that write. While empty, writes
// go straight to the commit.
std::function<bool(const std::string&)> beforeCommit;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

WriteResult failed(std::string error) {
    return WriteResult{false, std::move(error)};
}

std::string unsafeNameError(std::string_view name) {
    return "Not a file name inside the directory: " + std::string(name);
}

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
}  // namespace

// missing is set only when the file does not exist, so a caller can tell that from a file that
// exists but cannot be opened. The text is copied by length, which keeps embedded NUL bytes.
TextRead readTextFile(const std::string& path) {
    TextRead out;
    QFile file(q(path));
    if (!file.exists()) {
        out.missing = true;
        out.error = "No such file: " + path;
        return out;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = "Cannot read " + path + ": " + file.errorString().toStdString();
        return out;
    }
    const QByteArray bytes = file.readAll();
    out.text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    out.ok = true;
    return out;
}

// A folder that already exists is accepted as it is, with its permissions untouched; only folders
// created here are narrowed to the owner.
bool makePrivateFolders(const std::string& path) {
    const QString absolute = QDir::cleanPath(QDir(q(path)).absolutePath());
    if (QFileInfo(absolute).isDir()) return true;
    // The missing folders, innermost first.
    QStringList missing;
    // Climbs until something exists, and prepending puts the outermost folder at the front, so
    // parents are made before children: with only /a present, /a/b/c gives /a/b, then /a/b/c. The
    // break ends the climb at a root, which is its own parent.
    for (QString at = absolute; !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        missing.prepend(at);
        if (QFileInfo(at).path() == at) break;
    }
    for (const QString& folder : missing) {
        // Made as 0700 before anything can be put in it; the umask could only narrow that.
        if (!QDir().mkdir(folder, kPrivateFolder) && !QFileInfo(folder).isDir()) return false;
        // Sets the exact mode, because a umask may have removed owner bits that the next mkdir
        // inside needs.
        if (!QFile::setPermissions(folder, kPrivateFolder)) return false;
    }
    // False when the path names an existing plain file: the list is then empty and nothing was
    // created.
    return QFileInfo(absolute).isDir();
}

bool keepPrivate(const std::string& path) {
    const QFileInfo info(q(path));
    if (!info.exists()) return false;
    return QFile::setPermissions(info.absoluteFilePath(),
                                 info.isDir() ? kPrivateFolder : kPrivateFile);
}

// The bytes go to a temporary file that replaces the target only on commit, so a failure before
// that leaves the old content in place.
WriteResult writeFileAtomically(const std::string& path, std::string_view bytes) {
    const QFileInfo info(q(path));
    if (!makePrivateFolders(info.absolutePath().toStdString()))
        return failed("Cannot create the folder of " + path);
    QSaveFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return failed("Cannot write " + path + ": " + file.errorString().toStdString());
    // The temporary file already exists now, so this narrows it before any byte is written (it
    // takes the old file's mode otherwise).
    if (!file.setPermissions(kPrivateFile)) {
        file.cancelWriting();
        return failed("Cannot restrict access to " + path);
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        file.cancelWriting();
        return failed("Cannot write " + path + ": " + file.errorString().toStdString());
    }
    if (beforeCommit && !beforeCommit(path)) {
        file.cancelWriting();
        file.commit();  // with writing cancelled this only removes the temporary file
        return failed("Write of " + path + " was interrupted");
    }
    // Write errors held back by buffering can surface here, so success is reported only after the
    // commit.
    if (!file.commit())
        return failed("Cannot write " + path + ": " + file.errorString().toStdString());
    return WriteResult{true, {}};
}

TextRead readText(std::string_view name, Directory dir) {
    const std::string path = pathFor(name, dir);
    if (path.empty()) {
        TextRead out;
        out.error = unsafeNameError(name);
        return out;
    }
    return readTextFile(path);
}

WriteResult writeText(std::string_view name, std::string_view text, Directory dir) {
    const std::string path = pathFor(name, dir);
    if (path.empty()) return failed(unsafeNameError(name));
    return writeFileAtomically(path, text);
}

// A refused name or malformed JSON leaves missing false, so missing means just that the file does
// not exist.
JsonRead readJson(std::string_view name, Directory dir) {
    JsonRead out;
    TextRead text = readText(name, dir);
    out.missing = text.missing;
    if (!text.ok) {
        out.error = std::move(text.error);
        return out;
    }
    json::Decoded decoded = json::decode(text.text);
    if (!decoded.ok) {
        out.error = "Not JSON: " + std::string(name) + ": " + decoded.error;
        return out;
    }
    out.value = std::move(decoded.value);
    out.ok = true;
    return out;
}

WriteResult writeJson(std::string_view name, const nlohmann::json& value, Directory dir) {
    return writeText(name, json::encode(value), dir);
}

bool fileExists(std::string_view name, Directory dir) {
    const std::string path = pathFor(name, dir);
    return !path.empty() && QFileInfo::exists(q(path));
}

// Succeeds when the file is already gone, so removing twice is harmless; a refused name returns
// false.
bool removeFile(std::string_view name, Directory dir) {
    const std::string path = pathFor(name, dir);
    if (path.empty()) return false;
    QFile file(q(path));
    return !file.exists() || file.remove();
}

namespace testhooks {
void setBeforeCommitHook(std::function<bool(const std::string&)> hook) {
    beforeCommit = std::move(hook);
}
}  // namespace testhooks

}  // namespace engine::storage
