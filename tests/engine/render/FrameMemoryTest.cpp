// A frame's memory, in large pages where the system gives them: a whole, writable image of the
// asked size (black everywhere when asked so), given back whole when its last copy goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/render/FrameMemory.h"

using engine::render::newBlackFrame;
using engine::render::newFrameImage;

namespace {

TEST(FrameMemory, AWholeWritableImageOfTheAskedSize) {
    for (QSize size : {QSize(1080, 1920), QSize(540, 960), QSize(3, 5), QSize(1, 1)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        QImage image = newFrameImage(size);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image.bytesPerLine(), size.width() * 4);
        image.fill(Qt::black);
        EXPECT_EQ(image.pixel(0, 0), 0xff000000u);
        image.setPixel(size.width() - 1, size.height() - 1, 0xff102030);
        EXPECT_EQ(image.pixel(size.width() - 1, size.height() - 1), 0xff102030u);
    }
    EXPECT_TRUE(newFrameImage(QSize(0, 1920)).isNull());
}

// Filled by up to four threads, whole large pages each: every pixel, across every share's edge.
TEST(FrameMemory, ABlackFrameIsBlackEverywhere) {
    for (QSize size : {QSize(1080, 1920), QSize(1440, 2560), QSize(1024, 512), QSize(3, 5)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const QImage frame = newBlackFrame(size);
        ASSERT_EQ(frame.size(), size);
        const auto* pixels = reinterpret_cast<const quint32*>(frame.constBits());
        const auto count = static_cast<std::size_t>(frame.sizeInBytes()) / 4;
        EXPECT_EQ(std::count(pixels, pixels + count, 0xff000000u), static_cast<long>(count));
    }
}

#ifdef __linux__
// The process's address space, in kB.
long addressSpaceKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
    return -1;
}

TEST(FrameMemory, GivenBackWhenTheLastCopyGoes) {
    const long before = addressSpaceKb();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 40; ++i) {
        QImage image = newFrameImage(QSize(1080, 1920));
        QImage copy = image;  // shares the pixels; the last of the two gives them back
        image = QImage();
        copy.fill(Qt::white);
    }
    // 40 frames kept would be 320 MB.
    EXPECT_LT(addressSpaceKb() - before, 16 * 1024);
}
#endif

}  // namespace
