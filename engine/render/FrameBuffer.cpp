/*
 * Keeps one image across frames and repaints only the damaged part of it. The first image can be
 * filled on another thread: prepareFirstFrame leaves its future in a slot under a mutex, the sized
 * constructor moves it out or starts its own, and the first update waits for it. Each update takes
 * the tree's damage, rounds it out to whole pixels and paints inside that.
 */
#include "engine/render/FrameBuffer.h"

#include <QPainter>
#include <cmath>
#include <mutex>
#include <system_error>

#include "engine/display/Damage.h"
#include "engine/render/FrameMemory.h"
#include "engine/render/Renderer.h"

namespace engine::render {

namespace {
// None when no thread is to be had: the first frame then takes its own memory.
std::future<QImage> touchedAhead(QSize size) {
    try {
        return std::async(std::launch::async, [size] { return newBlackFrame(size); });
    } catch (const std::system_error&) {
        return {};
    }
}

struct PreparedFrame {
    std::mutex mutex;
    QSize size;
    std::future<QImage> frame;
};

PreparedFrame& preparedFrame() {
    static PreparedFrame prepared;
    return prepared;
}
}  // namespace

void prepareFirstFrame(QSize size) {
    PreparedFrame& p = preparedFrame();
    std::lock_guard lock(p.mutex);
    p.size = size;
    // Replacing an unfinished std::async future waits for its thread, here with the mutex held.
    p.frame = touchedAhead(size);
}

FrameBuffer::FrameBuffer() {
    damage::setTracking(true);
}

FrameBuffer::FrameBuffer(QSize firstSize) : FrameBuffer() {
    PreparedFrame& p = preparedFrame();
    std::lock_guard lock(p.mutex);
    // Moving the future out leaves the slot invalid, so a second buffer of this size starts its
    // own.
    if (p.frame.valid() && p.size == firstSize)
        prepared_ = std::move(p.frame);
    else
        prepared_ = touchedAhead(firstSize);
}

FrameBuffer::~FrameBuffer() {
    damage::setTracking(false);
}

QRect FrameBuffer::update(const Group& root, const Device& device) {
    const QRect screen(0, 0, device.pixelWidth, device.pixelHeight);
    const QTransform q = contentToPixels(device);
    const Transform toPixels{q.m11(), q.m12(), q.m21(), q.m22(), q.dx(), q.dy()};
    damage::Area changed =
        damage::take(root, toPixels, {0, 0, 1.0 * screen.width(), 1.0 * screen.height()});
    bool black = false;  // a prepared frame comes filled black
    if (prepared_.valid()) {
        // get() leaves prepared_ invalid, so this branch runs at most once.
        image_ = prepared_.get();
        black = true;
    }
    // Reached with no prepared frame or after the device's size changed: the new pixels are unset,
    // so the whole screen must be drawn.
    if (image_.size() != screen.size()) {
        black = false;
        image_ = newFrameImage(screen.size());
        changed.all = true;
    }
    QRect area = screen;
    if (!changed.all) {
        if (changed.rect.empty()) return {};
        // Whole pixels holding every pixel the change touches.
        const int left = static_cast<int>(std::floor(changed.rect.x));
        const int top = static_cast<int>(std::floor(changed.rect.y));
        const int right = static_cast<int>(std::ceil(changed.rect.right()));
        const int bottom = static_cast<int>(std::ceil(changed.rect.bottom()));
        // QRect's second corner is inclusive, hence the -1: a change from x 10.2 to 20.5 gives
        // left 10 and right 21, so columns 10 to 20.
        area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(screen);
        if (area.isEmpty()) return {};
    }
    QPainter painter(&image_);
    renderArea(painter, root, device, area, black);
    return area;
}

}  // namespace engine::render
