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

constexpr char kMagic[4] = {'Q', 'P', 'X', '1'};
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
// The store is its user's alone, like everything in the data folder.
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder = kPrivateFile | QFileDevice::ExeOwner;

// What an entry starts with; the pixels follow, row after row, width * 4 bytes each.
struct Header {
    char magic[4];
    std::uint32_t width, height, format;
    std::uint64_t sourceHash, sourceLength;
    std::int32_t crop[4];
};

struct State {
    std::mutex pruning;
    std::atomic<std::size_t> budget{kBudget};
    std::atomic<std::size_t> recalled{0};
    std::atomic<bool> writeFailureTold{false};
};

State& state() {
    static State s;
    return s;
}

QString directory() {
    if (storage::dataRoot().empty()) return {};
    return QString::fromStdString(storage::directory(storage::Directory::Caches)) + "/pictures";
}

std::uint64_t hashOf(const QByteArray& bytes) {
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
    if (h.crop[2] > 0 && h.crop[3] > 0)
        for (int i = 0; i < 4; ++i) name += (i == 0 ? '-' : ',') + QString::number(h.crop[i]);
    return name + ".px";
}

qint64 pixelBytes(const Header& h) {
    return static_cast<qint64>(h.width) * 4 * h.height;
}

// Removes the oldest entries until the folder is within its budget.
void prune(const QString& dir, std::size_t budget) {
    // Oldest written first.
    QFileInfoList entries =
        QDir(dir).entryInfoList({"*.px"}, QDir::Files, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo& e : entries) total += e.size();
    for (const QFileInfo& e : entries) {
        if (total <= static_cast<qint64>(budget)) break;
        if (QFile::remove(e.absoluteFilePath())) total -= e.size();
    }
}

#ifdef __unix__
// The entry's pixels mapped from the file and brought in on this thread: nothing is copied and
// no fresh memory is cleared (an 8 MB cover read into memory spends most of its time on that).
// Entries are only ever replaced whole (renamed over) or removed, never cut short in place, so
// a mapping stays valid while an image shows it.
std::optional<QImage> readEntry(const QString& path, const Header& want) {
    const auto total = sizeof want + static_cast<std::size_t>(pixelBytes(want));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    void* at = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == total)
        at = ::mmap(nullptr, total, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED) return std::nullopt;
    if (std::memcmp(at, &want, sizeof want) != 0) {
        ::munmap(at, total);
        return std::nullopt;
    }
    struct Mapping {
        void* at;
        std::size_t length;
    };
    // Read-only: a change to the image copies it first.
    return QImage(
        static_cast<const uchar*>(at) + sizeof want, static_cast<int>(want.width),
        static_cast<int>(want.height), static_cast<qsizetype>(want.width) * 4, kFormat,
        [](void* info) {
            const auto* m = static_cast<Mapping*>(info);
            ::munmap(m->at, m->length);
            delete m;
        },
        new Mapping{at, total});
}
#else
std::optional<QImage> readEntry(const QString& path, const Header& want) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    Header got{};
    if (in.size() != static_cast<qint64>(sizeof got) + pixelBytes(want) ||
        in.read(reinterpret_cast<char*>(&got), sizeof got) != sizeof got ||
        std::memcmp(&got, &want, sizeof got) != 0)
        return std::nullopt;
    QImage img(static_cast<int>(want.width), static_cast<int>(want.height), kFormat);
    if (img.isNull() || img.bytesPerLine() != static_cast<qsizetype>(want.width) * 4 ||
        in.read(reinterpret_cast<char*>(img.bits()), pixelBytes(want)) != pixelBytes(want))
        return std::nullopt;
    return img;
}
#endif

}  // namespace

std::optional<QImage> recall(const QByteArray& bytes, QSize size, QRect crop) {
    const QString dir = directory();
    if (dir.isEmpty() || size.isEmpty()) return std::nullopt;
    const Header want = headerFor(bytes, size, crop);
    auto img = readEntry(dir + '/' + entryName(want), want);
    if (img) ++state().recalled;
    return img;
}

bool has(const QByteArray& bytes, QSize size, QRect crop) {
    const QString dir = directory();
    if (dir.isEmpty() || size.isEmpty()) return false;
    return QFileInfo::exists(dir + '/' + entryName(headerFor(bytes, size, crop)));
}

void keep(const QByteArray& bytes, QRect crop, const QImage& decoded) {
    const QString dir = directory();
    if (dir.isEmpty() || decoded.isNull() || decoded.format() != kFormat ||
        decoded.bytesPerLine() != static_cast<qsizetype>(decoded.width()) * 4)
        return;
    const Header h = headerFor(bytes, decoded.size(), crop);
    QSaveFile out(dir + '/' + entryName(h));
    // Only inside a caches folder that is there: a data root removed meanwhile stays removed.
    const bool written = (QFileInfo(dir).isDir() || (QDir().mkdir(dir, kPrivateFolder) &&
                                                     QFile::setPermissions(dir, kPrivateFolder))) &&
                         out.open(QIODevice::WriteOnly) && out.setPermissions(kPrivateFile) &&
                         out.write(reinterpret_cast<const char*>(&h), sizeof h) == sizeof h &&
                         out.write(reinterpret_cast<const char*>(decoded.constBits()),
                                   pixelBytes(h)) == pixelBytes(h) &&
                         out.commit();
    State& s = state();
    if (!written) {
        if (!s.writeFailureTold.exchange(true))
            log::line("Decoded pictures cannot be kept in " + dir.toStdString() + ": " +
                      out.errorString().toStdString());
        return;
    }
    std::lock_guard lock(s.pruning);
    prune(dir, s.budget);
}

void setBudget(std::size_t bytes) {
    state().budget = bytes;
}

std::size_t recalled() {
    return state().recalled;
}

}  // namespace engine::picture::store
