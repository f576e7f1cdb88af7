#pragma once

// Private to the engine: the pixels behind an Image object.
#include <QImage>

namespace engine {

struct ImageData {
    QImage pixels;      // premultiplied ARGB, ready to draw
    double factor = 1;  // 2 or 3 for "@2x" / "@3x" files
};

}  // namespace engine
