// Pictures cost nothing but the file's read until they are drawn: then they are decoded once, at
// the size they are drawn, whichever objects show them; a pressed look waits for its press.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "engine/core/Log.h"
#include "engine/display/Image.h"
#include "engine/display/Picture.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/render/Renderer.h"
#include "engine/widget/Button.h"

namespace engine {
namespace {

class PictureDecode : public ::testing::Test {
  protected:
    HeadlessRuntime rt;
    const Device& d = rt.device();
    // This test program's own: the cases run side by side and write files of the same names.
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString() + "/decode";
    QImage frame{d.pixelWidth, d.pixelHeight, QImage::Format_ARGB32_Premultiplied};

    PictureDecode() { QDir().mkpath(QString::fromStdString(dir)); }

    // A picture of the size, its top half `top` and its bottom half `bottom`.
    std::string save(const std::string& name, int w, int h, QColor top, QColor bottom) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(bottom);
        QPainter(&img).fillRect(0, 0, w, h / 2, top);
        EXPECT_TRUE(img.save(QString::fromStdString(dir + "/" + name)));
        return name;
    }
    std::shared_ptr<Image> show(const std::string& name, double x, double y) {
        auto image = display::newImage(name, dir);
        EXPECT_NE(image, nullptr);
        image->setPosition(x, y);
        rt.stage()->insert(image);
        return image;
    }
    void draw() {
        QPainter p(&frame);
        render::renderTree(p, *rt.stage(), d);
    }
    QColor at(double x, double y) const {
        return frame.pixelColor(static_cast<int>((x - d.originX) * d.scale),
                                static_cast<int>((y - d.originY) * d.scale));
    }
};

TEST_F(PictureDecode, DecodedWhenFirstDrawnAtTheSizeDrawnAndSharedByAlikeObjects) {
    save("icon.png", 120, 90, Qt::red, Qt::red);
    const std::size_t decodes = picture::decodeCount(), kept = picture::keptPixelBytes();
    auto first = show("icon.png", 200, 300), second = show("icon.png", 500, 300);
    // Shown at 60 x 45 pixels of the screen.
    for (auto& image : {first, second}) image->setScale(60 / (120 * d.scale));
    EXPECT_EQ(picture::decodeCount(), decodes);  // made, not drawn yet

    draw();
    EXPECT_EQ(picture::decodeCount(), decodes + 1);
    EXPECT_EQ(picture::keptPixelBytes() - kept, 60u * 45u * 4u);
    EXPECT_EQ(at(200, 300), QColor(Qt::red));
    EXPECT_EQ(at(500, 300), QColor(Qt::red));

    draw();                                   // drawn again from what it holds
    auto third = show("icon.png", 200, 600);  // at its own size: a decode of its own
    draw();
    EXPECT_EQ(picture::decodeCount(), decodes + 2);
    EXPECT_EQ(at(200, 600), QColor(Qt::red));
}

TEST_F(PictureDecode, APressedLookIsDecodedOnlyWhenPressed) {
    save("tile.png", 100, 100, Qt::blue, Qt::blue);
    save("tileOVER.png", 100, 100, Qt::green, Qt::green);
    widget::ImageButtonOptions o;
    o.defaultFile = "tile.png";
    o.baseDir = dir;
    o.x = 400;
    o.y = 300;
    auto button = widget::newImageButton(o);
    rt.stage()->insert(button);
    const std::size_t decodes = picture::decodeCount();
    draw();
    EXPECT_EQ(picture::decodeCount(), decodes + 1);
    EXPECT_EQ(at(400, 300), QColor(Qt::blue));

    rt.touch(engine::TouchPhase::Began, 400, 300, 1);
    draw();
    EXPECT_EQ(picture::decodeCount(), decodes + 2);
    EXPECT_EQ(at(400, 300), QColor(Qt::green));
    rt.touch(engine::TouchPhase::Ended, 400, 300, 1);
}

TEST_F(PictureDecode, ACroppedPictureHoldsOnlyThePartShown) {
    save("cover.png", 40, 100, Qt::red, Qt::blue);
    auto cover = show("cover.png", 300, 300);
    cover->setCrop({0, 50, 40, 50});  // the bottom half
    EXPECT_DOUBLE_EQ(cover->width(), 40);
    EXPECT_DOUBLE_EQ(cover->height(), 50);
    cover->setScale(1 / d.scale);  // one pixel of the file to a pixel of the screen
    const std::size_t kept = picture::keptPixelBytes();
    draw();
    EXPECT_EQ(picture::keptPixelBytes() - kept, 40u * 50u * 4u);
    EXPECT_EQ(at(300, 300), QColor(Qt::blue));
    ASSERT_NE(cover->pixels(), nullptr);
    EXPECT_EQ(cover->pixels()->size(), QSize(40, 50));

    cover->setCrop({});  // the whole file again
    EXPECT_DOUBLE_EQ(cover->height(), 100);
    draw();
    EXPECT_EQ(at(300, 300 - 20 / d.scale), QColor(Qt::red));
}

TEST_F(PictureDecode, AFileCutShortDrawsNothingAndIsToldOnce) {
    save("cut.png", 64, 64, Qt::red, Qt::yellow);
    QFile file(QString::fromStdString(dir + "/cut.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));  // the header stays: the size is known
    file.close();
    log::startCapture();
    auto image = show("cut.png", 300, 300);
    EXPECT_DOUBLE_EQ(image->width(), 64);
    const std::size_t decodes = picture::decodeCount();
    frame.fill(Qt::black);
    draw();
    draw();
    EXPECT_EQ(picture::decodeCount(), decodes + 1);
    EXPECT_TRUE(log::capturedContains("Picture cannot be decoded: " + dir + "/cut.png"));
    EXPECT_EQ(at(300, 300), QColor(Qt::black));
}

TEST_F(PictureDecode, ManyAreDecodedTogetherOnceEachAndAsEachAloneWouldBe) {
    save("a.png", 90, 60, Qt::red, Qt::blue);
    save("b.png", 50, 50, Qt::green, Qt::green);
    auto a = picture::open(dir + "/a.png", 1), b = picture::open(dir + "/b.png", 1);
    ASSERT_TRUE(a && b);
    const std::size_t decodes = picture::decodeCount();
    picture::Decoding decoding({{a.get(), {45, 30}, {}},
                                {b.get(), {}, {}},
                                {a.get(), {45, 30}, {}},  // asked twice, decoded once
                                {a.get(), {}, {0, 30, 90, 30}}});
    const auto& held = decoding.held();
    EXPECT_EQ(picture::decodeCount(), decodes + 3);
    ASSERT_EQ(held.size(), 3u);
    // What a drawing asks for next is what was decoded, with no decode of its own.
    const auto small = picture::pixels(*a, {45, 30});
    EXPECT_EQ(small, held[0]);
    EXPECT_EQ(small->size(), QSize(45, 30));
    EXPECT_EQ(small->pixelColor(20, 5), QColor(Qt::red));
    EXPECT_EQ(picture::pixels(*b)->pixelColor(10, 10), QColor(Qt::green));
    const auto bottom = picture::pixels(*a, {}, {0, 30, 90, 30});
    EXPECT_EQ(bottom->size(), QSize(90, 30));
    EXPECT_EQ(bottom->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(picture::decodeCount(), decodes + 3);
}

// A drawing goes on while its pictures decode: asking for one of them meanwhile waits for the
// batch and gets its pixels, decoded once; a new batch finishes the one before.
TEST_F(PictureDecode, PixelsAskedWhileABatchDecodesAreTheBatchs) {
    save("a.png", 90, 60, Qt::red, Qt::blue);
    save("b.png", 50, 50, Qt::green, Qt::green);
    save("c.png", 40, 40, Qt::yellow, Qt::yellow);
    auto a = picture::open(dir + "/a.png", 1), b = picture::open(dir + "/b.png", 1),
         c = picture::open(dir + "/c.png", 1);
    ASSERT_TRUE(a && b && c);
    const std::size_t decodes = picture::decodeCount();
    picture::Decoding first({{a.get(), {45, 30}, {}}, {b.get(), {}, {}}});
    const auto small = picture::pixels(*a, {45, 30});  // before the batch is done
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixelColor(20, 5), QColor(Qt::red));
    EXPECT_EQ(picture::decodeCount(), decodes + 2);
    picture::Decoding second({{b.get(), {}, {}}, {c.get(), {}, {}}});  // b is known by now
    EXPECT_EQ(picture::pixels(*c)->pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(picture::decodeCount(), decodes + 3);
    ASSERT_EQ(first.held().size(), 2u);
    EXPECT_EQ(first.held()[0], small);
    EXPECT_EQ(second.held().size(), 2u);
}

// PNG and JPEG files go straight to their reader; any other kind is found by asking each reader,
// and a file's name never decides (a photo saved as .png is still a JPEG).
TEST_F(PictureDecode, EachKindOfFileIsReadWhateverItsName) {
    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"plain.png", "PNG"},
                 {"photo.jpg", "JPEG"},
                 {"photo-named.png", "JPEG"},
                 {"bitmap.bmp", "BMP"},
                 {"bitmap-named.png", "BMP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage img(48, 32, QImage::Format_RGB32);
        img.fill(Qt::blue);
        ASSERT_TRUE(img.save(QString::fromStdString(dir + "/" + c.name), c.format));
        const auto file = picture::open(dir + "/" + c.name, 1);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->size, QSize(48, 32));
        const auto pixels = picture::pixels(*file);
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(pixels->size(), QSize(48, 32));
        const QColor middle = pixels->pixelColor(24, 16);
        EXPECT_LE(middle.red(), 8);  // JPEG may shift a colour a little
        EXPECT_GE(middle.blue(), 247);
    }
}

}  // namespace
}  // namespace engine
