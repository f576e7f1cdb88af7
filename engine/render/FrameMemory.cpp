/*
 * Allocates frame images and can fill them black on several threads. On Linux the pixels come from
 * an anonymous mapping aligned to large pages, which the QImage releases through a cleanup
 * callback; if mapping fails, QImage allocates them itself. The black fill is split at multiples
 * of a large page, so on an aligned mapping no two threads touch the same one.
 */
#include "engine/render/FrameMemory.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "engine/core/Threads.h"

namespace engine::render {

namespace {
constexpr auto kFormat = QImage::Format_ARGB32_Premultiplied;
constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kMostThreads = 4;

#ifdef __linux__

// Keeps the rounded-up length that munmap needs, which the QImage does not know.
struct Mapping {
    void* at;
    std::size_t length;
};

void unmap(void* mapping) {
    auto* m = static_cast<Mapping*>(mapping);
    ::munmap(m->at, m->length);
    delete m;
}

// A mapping of whole large pages that starts on a large page: the system maps only those.
QImage inLargePages(QSize size) {
    const qsizetype bytesPerLine = static_cast<qsizetype>(size.width()) * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * size.height();
    const std::size_t length = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    // The extra large page guarantees an aligned start: if the mapping begins 1 MB past a
    // boundary, 1 MB is trimmed from the front and 1 MB from the end.
    void* raw = ::mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return {};
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
    // The unaligned ends are given back at once.
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + length + kLargePage;
    if (end > aligned + length)
        ::munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
    void* at = reinterpret_cast<void*>(aligned);
    ::madvise(at, length, MADV_HUGEPAGE);  // a hint: refused or unsupported leaves small pages
    // The QImage does not own this memory; it calls unmap once its last copy is gone.
    return QImage(static_cast<uchar*>(at), size.width(), size.height(), bytesPerLine, kFormat,
                  unmap, new Mapping{at, length});
}
#endif
}  // namespace

QImage newFrameImage(QSize size) {
    if (size.isEmpty()) return {};
#ifdef __linux__
    QImage image = inLargePages(size);
    if (!image.isNull()) return image;
#endif
    return QImage(size, kFormat);
}

QImage newBlackFrame(QSize size) {
    QImage frame = newFrameImage(size);
    if (frame.isNull()) return frame;
    auto* pixels = reinterpret_cast<quint32*>(frame.bits());
    const std::size_t count = static_cast<std::size_t>(frame.sizeInBytes()) / 4;
    const std::size_t pagePixels = kLargePage / 4;
    const std::size_t pages = (count + pagePixels - 1) / pagePixels;
    const std::size_t threads = std::min(pages, kMostThreads);
    // Rounding up can use fewer threads: five pages give shares of two, so two helpers and this
    // thread do the work.
    const std::size_t share = (pages + threads - 1) / threads * pagePixels;  // whole pages each
    auto fill = [pixels, count](std::size_t from, std::size_t n) {
        // Shares are whole pages, so the last may run past the image: at 1080 x 1920 it stops at
        // pixel 2,073,600, not 2,097,152.
        std::fill(pixels + from, pixels + std::min(count, from + n), 0xff000000u);
    };
    std::vector<std::thread> helpers;
    for (std::size_t from = share; from < count; from += share) {
        std::thread t = threadOrNone([fill, from, share] { fill(from, share); });
        if (t.joinable())
            helpers.push_back(std::move(t));
        else
            fill(from, share);  // no thread to be had: this one does it
    }
    fill(0, share);
    // The helpers write through a raw pointer into the frame, so they must finish before it is
    // returned.
    for (auto& t : helpers) t.join();
    return frame;
}

}  // namespace engine::render
