#pragma once

// Private to the engine: the last frame drawn, kept so that the next one redraws only the
// damaged area (engine/display/Damage.h) and a window repaints from it without drawing again.
#include <QImage>
#include <QRect>

#include "engine/display/DisplayObject.h"
#include "engine/system/Device.h"

namespace engine::render {

class FrameBuffer {
  public:
    // Turns damage tracking on for as long as the buffer lives.
    FrameBuffer();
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
};

}  // namespace engine::render
