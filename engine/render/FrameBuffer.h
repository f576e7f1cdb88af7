#pragma once

// Private to the engine: the last frame drawn, kept so that the next one redraws only the
// damaged area (engine/display/Damage.h) and a window repaints from it without drawing again.
#include <QImage>
#include <QRect>
#include <future>

#include "engine/display/DisplayObject.h"
#include "engine/system/Device.h"

namespace engine::render {

// Starts taking and touching the memory of a first frame of `size` on another thread, to be
// called as early in the launch as the size is known: the process and Qt take longer to load
// than the memory takes. The first FrameBuffer(size) takes it; call it only when one will come.
void prepareFirstFrame(QSize size);

class FrameBuffer {
  public:
    // Turns damage tracking on for as long as the buffer lives.
    FrameBuffer();
    // The same, with the first frame's memory taken and touched on another thread meanwhile
    // (or taken from prepareFirstFrame when it was asked for that size): 8 MB of fresh memory
    // costs a first frame 5-7 ms, page by page, when drawn into first.
    explicit FrameBuffer(QSize firstSize);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Draws what changed since the last call (everything the first time) and returns that area
    // in the device's pixels; empty when nothing changed.
    QRect update(const Group& root, const Device& device);
    // The frame, pixelWidth x pixelHeight of the device.
    const QImage& image() const { return image_; }

  private:
    QImage image_;
    std::future<QImage> prepared_;  // the first frame's memory, until the first update
};

}  // namespace engine::render
