/*
 * Keeps decoded pixels on disk, a fixed header followed by raw rows, so that they can be read back
 * instead of decoded again. Reading and writing both start from headerFor(): the header gives the
 * entry's file name, and on reading it must also match the stored header byte for byte. Lookups go
 * through the shipped folder and then the caches folder, while keep() writes to the caches folder
 * and prunes it. Several threads may decode at once, so the shared state is behind locks or
 * atomic.
 */
#include "engine/display/PictureStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#ifdef __unix__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"

namespace engine::picture::store {

namespace {

// Neither this nor the format is part of an entry's name. An entry with another magic is therefore
// found by name, refused by the header comparison and replaced by the next keep(). A change to the
// layout needs a new value here, or old entries of the same length would be taken for new ones.
constexpr char kMagic[4] = {'Q', 'P', 'X', '1'};
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
// The store is its user's alone, like everything in the data folder.
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder needs the execute bit for its entries to be reached.
constexpr QFileDevice::Permissions kPrivateFolder = kPrivateFile | QFileDevice::ExeOwner;

// What an entry starts with; the pixels follow, row after row, width * 4 bytes each.
struct Header {
    // The fields add up to 48 bytes (4 + 12 + 16 + 16) with no padding between them, which lets
    // whole headers be compared with memcmp and written as they lie in memory. Keep it so when
    // adding a field.
    char magic[4];
    std::uint32_t width, height, format;
    std::uint64_t sourceHash, sourceLength;
    std::int32_t crop[4];
};

// Two locks, so that a lookup copying the shipped folder's name does not wait while another thread
// prunes.
struct State {
    std::mutex pruning;
    std::mutex shippedLock;
    QString shipped;
    std::atomic<std::size_t> budget{kBudget};
    std::atomic<std::size_t> recalled{0};
    std::atomic<bool> writeFailureTold{false};
};

State& state() {
    static State s;
    return s;
}

QString directory() {
    // Without a data root there is no caches folder: keep() then does nothing and lookups see only
    // the shipped entries.
    if (storage::dataRoot().empty()) return {};
    return QString::fromStdString(storage::directory(storage::Directory::Caches)) + "/pictures";
}

// Where entries are looked for: the shipped ones first, then the caches folder's.
std::vector<QString> folders() {
    std::vector<QString> out;
    {
        // Held only to copy the name; the files are read after it is released.
        std::lock_guard lock(state().shippedLock);
        if (!state().shipped.isEmpty()) out.push_back(state().shipped);
    }
    if (QString caches = directory(); !caches.isEmpty()) out.push_back(caches);
    return out;
}

std::uint64_t hashOf(const QByteArray& bytes) {
    // Runs over the whole source each time a header is made, so every lookup costs one pass over
    // the file's bytes. The value depends on the standard library's hash: a program built with a
    // different one looks for other names.
    return std::hash<std::string_view>{}(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

Header headerFor(const QByteArray& bytes, QSize size, QRect crop) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = static_cast<std::uint32_t>(size.width());
    h.height = static_cast<std::uint32_t>(size.height());
    h.format = static_cast<std::uint32_t>(kFormat);
    h.sourceHash = hashOf(bytes);
    h.sourceLength = static_cast<std::uint64_t>(bytes.size());
    h.crop[0] = crop.x();
    h.crop[1] = crop.y();
    h.crop[2] = crop.width();
    h.crop[3] = crop.height();
    return h;
}

// One entry per source and decode:
//   9f3c...-12464-510x358.px                      a whole file at 510 x 358
//   9f3c...-812345-1080x1920-0,390,1080,1920.px   the part 1080 x 1920 from (0, 390)
QString entryName(const Header& h) {
    QString name = QString::number(h.sourceHash, 16) + '-' + QString::number(h.sourceLength) + '-' +
                   QString::number(h.width) + 'x' + QString::number(h.height);
    // An empty crop means the whole picture and adds nothing to the name. Callers pass {} for it,
    // not a rectangle covering the file, which would name a different entry.
    if (h.crop[2] > 0 && h.crop[3] > 0)
        for (int i = 0; i < 4; ++i) name += (i == 0 ? '-' : ',') + QString::number(h.crop[i]);
    return name + ".px";
}

qint64 pixelBytes(const Header& h) {
    // Widened before multiplying, so the product is made in 64 bits: 1080 x 2700 gives 4320 * 2700
    // = 11,664,000 bytes.
    return static_cast<qint64>(h.width) * 4 * h.height;
}

// Removes the oldest entries until the folder is within its budget.
void prune(const QString& dir, std::size_t budget) {
    // Oldest written first.
    QFileInfoList entries =
        QDir(dir).entryInfoList({"*.px"}, QDir::Files, QDir::Time | QDir::Reversed);
    // Age counts from writing, since reading an entry back does not touch its time. With a budget
    // of 100 and sizes 50, 40 and 30 from the oldest on, the total of 120 drops to 70 after the
    // first removal and the loop stops. A file that cannot be removed still counts, so the next
    // one is tried.
    qint64 total = 0;
    for (const QFileInfo& e : entries) total += e.size();
    for (const QFileInfo& e : entries) {
        if (total <= static_cast<qint64>(budget)) break;
        if (QFile::remove(e.absoluteFilePath())) total -= e.size();
    }
}

#ifdef __unix__
// Rows [first, first + count) of the entry's pixels mapped from the file and brought in on this
// thread: nothing is copied and no fresh memory is cleared (an 8 MB cover read into memory
// spends most of its time on that). Entries are only ever replaced whole (renamed over) or
// removed, never cut short in place, so a mapping stays valid while an image shows it.
std::optional<QImage> readEntry(const QString& path, const Header& want, int first, int count) {
    const auto total = sizeof want + static_cast<std::size_t>(pixelBytes(want));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    Header got{};
    // The exact length is checked before mapping because touching a mapped page beyond the file's
    // end raises SIGBUS. A missing, foreign or incomplete entry is simply not found.
    const bool same = ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == total &&
                      ::pread(fd, &got, sizeof got, 0) == static_cast<ssize_t>(sizeof got) &&
                      std::memcmp(&got, &want, sizeof want) == 0;
    // Mappings start on a page: the rows' first byte lies `skip` into it.
    const std::size_t stride = static_cast<std::size_t>(want.width) * 4;
    // Row 390 of a picture 1080 wide starts at 48 + 390 * 4320 = 1,684,848. With 4096-byte pages
    // the mapping begins at 1,683,456 and skip is 1392. Header and stride are multiples of 4, so
    // the rows keep the 4-byte alignment QImage needs for this format.
    const std::size_t offset = sizeof want + static_cast<std::size_t>(first) * stride;
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t skip = offset % page;
    const std::size_t length = skip + static_cast<std::size_t>(count) * stride;
    // Stays MAP_FAILED when the header did not match, so a mismatch and a failed mmap leave by the
    // same return. The descriptor can be closed before that: a mapping outlives it.
    void* at = MAP_FAILED;
    if (same)
        at = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd,
                    static_cast<off_t>(offset - skip));
    ::close(fd);
    if (at == MAP_FAILED) return std::nullopt;
    // munmap needs the page-aligned start and the full length, while the image only knows the
    // address skip bytes further on.
    struct Mapping {
        void* at;
        std::size_t length;
    };
    // Read-only: a change to the image copies it first.
    return QImage(
        static_cast<const uchar*>(at) + skip, static_cast<int>(want.width), count,
        static_cast<qsizetype>(stride), kFormat,
        [](void* info) {
            // Called when the last QImage sharing these pixels goes away, which may be long after
            // readEntry() returned.
            const auto* m = static_cast<Mapping*>(info);
            ::munmap(m->at, m->length);
            delete m;
        },
        new Mapping{at, length});
}
#else
// Without mmap the wanted rows are copied into an image of their own, after the same checks of
// length and header.
std::optional<QImage> readEntry(const QString& path, const Header& want, int first, int count) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    Header got{};
    const qint64 stride = static_cast<qint64>(want.width) * 4;
    if (in.size() != static_cast<qint64>(sizeof got) + pixelBytes(want) ||
        in.read(reinterpret_cast<char*>(&got), sizeof got) != sizeof got ||
        std::memcmp(&got, &want, sizeof got) != 0 || !in.seek(sizeof got + first * stride))
        return std::nullopt;
    QImage img(static_cast<int>(want.width), count, kFormat);
    // The rows are read as one block, which fits only if the image has no padding between its
    // lines.
    if (img.isNull() || img.bytesPerLine() != stride ||
        in.read(reinterpret_cast<char*>(img.bits()), count * stride) != count * stride)
        return std::nullopt;
    return img;
}
#endif

std::optional<QImage> readAnywhere(const Header& want, int first, int count) {
    const QString name = entryName(want);
    for (const QString& dir : folders()) {
        // An entry that is there but does not match is passed over, and the next folder gets its
        // turn.
        if (auto img = readEntry(dir + '/' + name, want, first, count)) {
            ++state().recalled;
            return img;
        }
    }
    return std::nullopt;
}

// Looks at names only and opens nothing. A true answer is a hint: readAnywhere() may still refuse
// the entry, and the caller must be ready to decode.
bool anywhere(const Header& h) {
    const QString name = entryName(h);
    for (const QString& dir : folders())
        if (QFileInfo::exists(dir + '/' + name)) return true;
    return false;
}

}  // namespace

void setShippedDirectory(const std::string& dir) {
    std::lock_guard lock(state().shippedLock);
    state().shipped = QString::fromStdString(dir);
}

std::optional<QImage> recall(const QByteArray& bytes, QSize size, QRect crop) {
    // The size must be spelled out here; an empty one does not stand for the picture's own size as
    // it does in pixels().
    if (size.isEmpty()) return std::nullopt;
    return readAnywhere(headerFor(bytes, size, crop), 0, size.height());
}

bool has(const QByteArray& bytes, QSize size, QRect crop) {
    return !size.isEmpty() && anywhere(headerFor(bytes, size, crop));
}

std::optional<QImage> recallRows(const QByteArray& bytes, QSize whole, QRect rows) {
    // bottom() is the last row inside the rectangle: for 1920 rows from 390 it is 2309, which fits
    // a height of 2700. The checks keep readEntry() from mapping rows outside the entry.
    if (whole.isEmpty() || rows.x() != 0 || rows.width() != whole.width() || rows.top() < 0 ||
        rows.height() < 1 || rows.bottom() >= whole.height())
        return std::nullopt;
    // The header is that of the whole picture, with no crop; the part only chooses which rows are
    // read.
    return readAnywhere(headerFor(bytes, whole, {}), rows.y(), rows.height());
}

bool hasRows(const QByteArray& bytes, QSize whole) {
    return !whole.isEmpty() && anywhere(headerFor(bytes, whole, {}));
}

namespace {
// write() puts the pixels out as one block and readers expect exactly width * 4 bytes a row, so an
// image with padded lines or another format is turned away.
bool storable(const QImage& decoded) {
    return !decoded.isNull() && decoded.format() == kFormat &&
           decoded.bytesPerLine() == static_cast<qsizetype>(decoded.width()) * 4;
}

bool write(const QString& dir, const QByteArray& bytes, QRect crop, const QImage& decoded,
           QFileDevice::Permissions file, QFileDevice::Permissions folder, QString& error) {
    const Header h = headerFor(bytes, decoded.size(), crop);
    // QSaveFile writes to a temporary file and renames it over the name in commit(). If an earlier
    // step fails, the chain stops before that and an existing entry stays as it was. mkdir's mode
    // is narrowed by the umask, hence the permissions set again after it.
    QSaveFile out(dir + '/' + entryName(h));
    // Only inside a folder whose parent is there: a data root removed meanwhile stays removed.
    const bool written = (QFileInfo(dir).isDir() ||
                          (QDir().mkdir(dir, folder) && QFile::setPermissions(dir, folder))) &&
                         out.open(QIODevice::WriteOnly) && out.setPermissions(file) &&
                         out.write(reinterpret_cast<const char*>(&h), sizeof h) == sizeof h &&
                         out.write(reinterpret_cast<const char*>(decoded.constBits()),
                                   pixelBytes(h)) == pixelBytes(h) &&
                         out.commit();
    if (!written) error = out.errorString();
    return written;
}
}  // namespace

bool writeEntry(const std::string& dir, const QByteArray& bytes, QRect crop,
                const QImage& decoded) {
    // Shipped with the app's other files: readable by whoever runs it.
    constexpr QFileDevice::Permissions file =
        kPrivateFile | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    constexpr QFileDevice::Permissions folder = kPrivateFolder | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther;
    QString error;
    // The error text is dropped: the caller learns only whether the entry was written. Nothing is
    // pruned in this folder.
    return !dir.empty() && storable(decoded) &&
           write(QString::fromStdString(dir), bytes, crop, decoded, file, folder, error);
}

void keep(const QByteArray& bytes, QRect crop, const QImage& decoded) {
    const QString dir = directory();
    if (dir.isEmpty() || !storable(decoded)) return;
    State& s = state();
    QString error;
    if (!write(dir, bytes, crop, decoded, kPrivateFile, kPrivateFolder, error)) {
        // exchange() lets only the first failing thread write the log line, even when several fail
        // together.
        if (!s.writeFailureTold.exchange(true))
            log::line("Decoded pictures cannot be kept in " + dir.toStdString() + ": " +
                      error.toStdString());
        return;
    }
    // One thread prunes at a time, so two never work through the same listing and subtract each
    // other's removals.
    std::lock_guard lock(s.pruning);
    prune(dir, s.budget);
}

void setBudget(std::size_t bytes) {
    // Takes effect at the next keep() that writes an entry; nothing is removed here.
    state().budget = bytes;
}

std::size_t recalled() {
    return state().recalled;
}

}  // namespace engine::picture::store
