#include "engine/display/Picture.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/display/PictureStore.h"

namespace engine::picture {

namespace {

struct OpenFile {
    std::shared_ptr<const File> file;
    QDateTime modified;
    qint64 fileSize = 0;
};

// One decode of a file: at a size, of a part.
struct DecodeKey {
    std::uint64_t file;
    int w, h, cx, cy, cw, ch;
    auto tie() const { return std::tie(file, w, h, cx, cy, cw, ch); }
    bool operator<(const DecodeKey& o) const { return tie() < o.tie(); }
};

struct Decoded {
    std::weak_ptr<const QImage> live;    // while any object draws it
    std::shared_ptr<const QImage> kept;  // while the cache's budget keeps it
    bool failed = false;
    std::uint64_t lastUse = 0;
};

struct Cache {
    std::unordered_map<std::string, OpenFile> files;  // by full path
    std::map<DecodeKey, Decoded> decoded;
    std::size_t keptBytes = 0, decodes = 0;
    std::uint64_t clock = 0, nextId = 1;
    // Pixels kept for screens shown again; objects on screen hold theirs anyway.
    static constexpr std::size_t kBudget = 12u << 20;
    // Files read are kept while few (they are small: compressed).
    static constexpr std::size_t kMaxFiles = 512;
};

Cache& cache() {
    static Cache c;
    return c;
}

Decoding* running = nullptr;  // the batch still decoding, if any

std::size_t bytesOf(const std::shared_ptr<const QImage>& img) {
    return img ? static_cast<std::size_t>(img->sizeInBytes()) : 0;
}

void keepWithinBudget() {
    Cache& c = cache();
    while (c.keptBytes > Cache::kBudget) {
        auto oldest = c.decoded.end();
        for (auto it = c.decoded.begin(); it != c.decoded.end(); ++it)
            if (it->second.kept &&
                (oldest == c.decoded.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == c.decoded.end()) break;
        c.keptBytes -= bytesOf(oldest->second.kept);
        oldest->second.kept.reset();
    }
    std::erase_if(c.decoded, [](const auto& e) {
        return !e.second.failed && !e.second.kept && e.second.live.expired();
    });
}

// The format by the file's first bytes. Named, the reader goes straight to its handler;
// otherwise it loads every image plugin (SVG, GIF, ICO, JPEG and their libraries) to ask each,
// which costs a start several milliseconds.
//   "\x89PNG\r\n\x1a\n..." -> "png"      "\xff\xd8\xff..." -> "jpeg"      else -> "" (ask all)
QByteArray formatOf(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) return "png";
    if (bytes.startsWith("\xff\xd8\xff")) return "jpeg";
    return {};
}

void nameFormat(QImageReader& reader, const QByteArray& bytes) {
    const QByteArray format = formatOf(bytes);
    if (format.isEmpty()) return;
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
}

// Read at the file's own size and scaled after: the PNG reader's own scaling is several times
// slower than decoding whole and scaling the result.
QImage decodeNow(const File& file, QSize size, QRect crop) {
    QByteArray bytes = file.bytes;  // shares the data
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    nameFormat(reader, bytes);
    if (!crop.isEmpty()) reader.setClipRect(crop);
    QImage img = reader.read();
    if (img.isNull()) return img;
    img.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (!size.isEmpty() && size != img.size())
        img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}

// The size a large picture is kept in the store at; nothing for a small one (not kept).
std::optional<QSize> keptSize(const File& file, QSize size, QRect crop) {
    const bool large =
        static_cast<qint64>(file.size.width()) * file.size.height() >= store::kSmallestKept;
    if (!large) return std::nullopt;
    return !size.isEmpty() ? size : crop.isEmpty() ? file.size : crop.size();
}

// A part as wide as the file, unscaled: whole rows, which the entry of the whole picture holds.
bool wholeRows(const File& file, QSize drawn, QRect crop) {
    return !crop.isEmpty() && crop.x() == 0 && crop.width() == file.size.width() &&
           drawn == crop.size();
}

// Whether decode() only reads the store back or decodes a small picture: no whole file's pixels
// held on the way.
bool quickToDecode(const File& file, QSize size, QRect crop) {
    const std::optional<QSize> drawn = keptSize(file, size, crop);
    return !drawn || store::has(file.bytes, *drawn, crop) ||
           (wholeRows(file, *drawn, crop) && store::hasRows(file.bytes, file.size));
}

// Large pictures come from the store when an earlier run (or the build) decoded them alike.
QImage decode(const File& file, QSize size, QRect crop) {
    const std::optional<QSize> drawn = keptSize(file, size, crop);
    if (!drawn) return decodeNow(file, size, crop);
    if (auto kept = store::recall(file.bytes, *drawn, crop)) return std::move(*kept);
    if (wholeRows(file, *drawn, crop))
        if (auto rows = store::recallRows(file.bytes, file.size, crop)) return std::move(*rows);
    QImage img = decodeNow(file, size, crop);
    store::keep(file.bytes, crop, img);
    return img;
}

}  // namespace

std::shared_ptr<const File> open(const std::string& fullPath, double factor) {
    Cache& c = cache();
    const QString name = QString::fromStdString(fullPath);
    const QFileInfo info(name);
    if (!info.isFile()) return nullptr;
    auto it = c.files.find(fullPath);
    if (it != c.files.end()) {
        if (it->second.modified == info.lastModified() && it->second.fileSize == info.size() &&
            it->second.file->factor == factor)
            return it->second.file;
        c.files.erase(it);
    }
    QFile in(name);
    if (!in.open(QIODevice::ReadOnly)) return nullptr;
    auto file = std::make_shared<File>();
    file->path = fullPath;
    file->bytes = in.readAll();
    file->factor = factor;
    QBuffer buffer(&file->bytes);
    QImageReader header(&buffer);
    nameFormat(header, file->bytes);
    file->size = header.size();
    if (!file->size.isValid() || file->size.isEmpty()) return nullptr;
    file->id = c.nextId++;
    if (c.files.size() >= Cache::kMaxFiles) c.files.clear();  // read again on their next use
    c.files[fullPath] = {file, info.lastModified(), info.size()};
    return file;
}

namespace {

// The cache's key for a request, its crop cut to the file and a size equal to the part's own
// left out.
DecodeKey keyOf(const File& file, QSize& size, QRect& crop) {
    const QRect whole(QPoint(0, 0), file.size);
    crop = crop.intersected(whole);
    if (crop == whole) crop = {};
    const QSize own = crop.isEmpty() ? file.size : crop.size();
    if (size.isEmpty() || size == own) size = {};
    return {file.id, size.width(), size.height(), crop.x(), crop.y(), crop.width(), crop.height()};
}

// What the cache has for the key: pixels, or a failure told before (`known` then true).
std::shared_ptr<const QImage> lookup(const DecodeKey& key, bool& known) {
    Cache& c = cache();
    auto it = c.decoded.find(key);
    known = false;
    if (it == c.decoded.end()) return nullptr;
    Decoded& d = it->second;
    d.lastUse = ++c.clock;
    if (d.failed) {
        known = true;
        return nullptr;
    }
    auto img = d.kept ? d.kept : d.live.lock();
    if (!img) return nullptr;
    known = true;
    if (!d.kept) {
        d.kept = img;
        c.keptBytes += bytesOf(img);
        keepWithinBudget();
    }
    return img;
}

std::shared_ptr<const QImage> remember(const DecodeKey& key, const File& file, QImage decoded) {
    Cache& c = cache();
    ++c.decodes;
    Decoded& d = c.decoded[key];
    d.lastUse = ++c.clock;
    if (decoded.isNull()) {
        d.failed = true;  // told once
        log::line("Picture cannot be decoded: " + file.path);
        return nullptr;
    }
    auto img = std::make_shared<const QImage>(std::move(decoded));
    d.live = img;
    d.kept = img;
    c.keptBytes += bytesOf(img);
    keepWithinBudget();
    return img;
}

}  // namespace

std::shared_ptr<const QImage> pixels(const File& file, QSize size, QRect crop) {
    if (running) running->finish();  // what it decodes may be this
    const DecodeKey key = keyOf(file, size, crop);
    bool known = false;
    if (auto img = lookup(key, known); known) return img;
    return remember(key, file, decode(file, size, crop));
}

namespace {
// The pixels a request decodes to, for ordering.
long long pixelCount(const Request& r) {
    const QSize s = !r.size.isEmpty() ? r.size : !r.crop.isEmpty() ? r.crop.size() : r.file->size;
    return static_cast<long long>(s.width()) * s.height();
}
}  // namespace

struct Decoding::Job {
    DecodeKey key;
    Request request;
    QImage result;
};

Decoding::Decoding(const std::vector<Request>& requests) {
    if (running) running->finish();
    for (Request r : requests) {
        const DecodeKey key = keyOf(*r.file, r.size, r.crop);
        bool known = false;
        if (auto img = lookup(key, known); known) {
            if (img) held_.push_back(img);
            continue;
        }
        const bool twice = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) {
            return !(j.key < key) && !(key < j.key);
        });
        if (!twice) jobs_.push_back({key, r, {}});
    }
    if (jobs_.empty()) {
        finished_ = true;
        return;
    }
    // The largest first: it decides when the batch is done.
    order_.resize(jobs_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        return pixelCount(jobs_[a].request) > pixelCount(jobs_[b].request);
    });
    // The caller draws meanwhile, and takes what is left when it waits. The first helper works
    // at once (on the largest); the second starts the others one after another, each the next
    // before it works: making a thread maps its stack, which waits for the helpers' own mapping
    // of pictures (0.2 ms a thread here), so the caller makes two at most.
    const std::size_t threads =
        std::min<std::size_t>({jobs_.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
    helpers_[0] = threadOrNone([this] { work(); });
    if (threads > 1) helpers_[1] = threadOrNone([this, threads] { help(threads - 2); });
    running = this;
    // Decoding a file holds its whole pixels on each helper; drawing meanwhile raised the app
    // tour's peak memory by 1.8 MB, so only a batch read back from the store goes on with it.
    const bool quick = std::all_of(jobs_.begin(), jobs_.end(), [](const Job& j) {
        return quickToDecode(*j.request.file, j.request.size, j.request.crop);
    });
    if (!quick) finish();
}

Decoding::~Decoding() {
    finish();
}

void Decoding::help(std::size_t more) {
    std::thread next;
    if (more > 0) next = threadOrNone([this, more] { help(more - 1); });
    work();
    if (next.joinable()) next.join();
}

void Decoding::work() {
    for (std::size_t n = next_++; n < order_.size(); n = next_++) {
        Job& job = jobs_[order_[n]];
        job.result = decode(*job.request.file, job.request.size, job.request.crop);
    }
}

void Decoding::finish() {
    if (finished_) return;
    finished_ = true;
    if (running == this) running = nullptr;
    work();
    for (auto& t : helpers_)
        if (t.joinable()) t.join();
    for (Job& j : jobs_)
        if (auto img = remember(j.key, *j.request.file, std::move(j.result))) held_.push_back(img);
    jobs_.clear();
}

const std::vector<std::shared_ptr<const QImage>>& Decoding::held() {
    finish();
    return held_;
}

void forget(const std::string& fullPath) {
    cache().files.erase(fullPath);
}

std::size_t decodeCount() {
    return cache().decodes;
}

std::size_t keptPixelBytes() {
    return cache().keptBytes;
}

}  // namespace engine::picture
