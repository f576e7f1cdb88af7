#pragma once

// Private to the engine: the memory of a whole frame (8 MB for 1080 x 1920). Fresh memory is
// mapped by the system page by page at its first touch, one fault at a time per thread: 8 MB in
// 4 KB pages is 2,025 faults, 7-8 ms on this machine, where four large pages take about 1 ms
// (but up to 13 ms when the system must first find them) and four threads a large page each
// under 4 ms.
#include <QImage>
#include <QSize>

namespace engine::render {

// A new frame image, its pixels not yet set. On Linux it asks for the system's large pages
// (2 MB, transparent huge pages); where the system gives none (turned off, none free) it is
// plain memory.
QImage newFrameImage(QSize size);

// The same filled with black, its large pages first touched side by side (a thread each, at
// most four).
QImage newBlackFrame(QSize size);

}  // namespace engine::render
