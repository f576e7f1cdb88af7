#pragma once

// Private to the engine: the memory of a whole frame (8 MB for 1080 x 1920).
#include <QImage>
#include <QSize>

namespace engine::render {

// A new frame image, its pixels not yet set. On Linux it asks for the system's large pages
// (2 MB, transparent huge pages): fresh memory is mapped page by page on first touch, and 8 MB
// in 4 KB pages is 2,025 faults, 4-6 ms on a phone or a virtual machine, against four in large
// pages. Where the system gives none (turned off, none free), it is plain memory, as before.
QImage newFrameImage(QSize size);

}  // namespace engine::render
