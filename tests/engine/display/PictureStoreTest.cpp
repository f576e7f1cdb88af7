// Large pictures decoded once are read back on the next run instead of decoded, and only when
// the entry is exactly what was asked for: a changed file, a damaged entry or another size is
// decoded afresh. The folder keeps to its budget.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>

#include "engine/display/Picture.h"
#include "engine/display/PictureStore.h"
#include "engine/storage/Paths.h"

namespace engine {
namespace {

class PictureStore : public ::testing::Test {
  protected:
    QTemporaryDir root;
    QString pictures;

    void SetUp() override {
        ASSERT_TRUE(storage::setDataRoot(root.path().toStdString()));
        pictures = root.path() + "/caches/pictures";
    }
    void TearDown() override { picture::store::setBudget(picture::store::kBudget); }

    // A 600 x 400 picture (large enough to keep), left half `left`, right half `right`.
    std::string save(const char* name, QColor left, QColor right) {
        QImage img(600, 400, QImage::Format_ARGB32);
        img.fill(right);
        QPainter(&img).fillRect(0, 0, 300, 400, left);
        const QString path = root.path() + "/" + name;
        EXPECT_TRUE(img.save(path, "PNG"));
        picture::forget(path.toStdString());
        return path.toStdString();
    }
    // The pixels as a fresh run would get them: the file opened anew, at 300 x 200.
    std::shared_ptr<const QImage> draw(const std::string& path, QSize size = {300, 200}) {
        picture::forget(path);
        const auto file = picture::open(path, 1);
        EXPECT_NE(file, nullptr);
        return file ? picture::pixels(*file, size) : nullptr;
    }
    QStringList entries() const { return QDir(pictures).entryList({"*.px"}, QDir::Files); }
};

TEST_F(PictureStore, ALargePictureIsReadBackAsDecoded) {
    const std::string path = save("tile.png", Qt::red, Qt::blue);
    const std::size_t recalled = picture::store::recalled();
    const auto decoded = draw(path);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(entries().size(), 1);
    EXPECT_EQ(picture::store::recalled(), recalled);

    const auto readBack = draw(path);
    EXPECT_EQ(picture::store::recalled(), recalled + 1);
    ASSERT_NE(readBack, nullptr);
    EXPECT_NE(readBack, decoded);  // not the copy in memory
    EXPECT_EQ(*readBack, *decoded);
    EXPECT_EQ(readBack->pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(readBack->pixelColor(290, 190), QColor(Qt::blue));

    draw(path, {150, 100});  // another size: another entry
    EXPECT_EQ(entries().size(), 2);

    // Two parts from the same corner, drawn at one size, are two entries that never mix.
    picture::forget(path);
    const auto file = picture::open(path, 1);
    ASSERT_NE(file, nullptr);
    picture::pixels(*file, {100, 100}, {0, 0, 300, 400});
    picture::pixels(*file, {100, 100}, {0, 0, 600, 400});
    EXPECT_EQ(entries().size(), 4);  // the whole file at 100 x 100 is a plain entry
    picture::pixels(*file, {100, 100}, {0, 0, 600, 300});
    EXPECT_EQ(entries().size(), 5);
    picture::forget(path);
    const auto again = picture::open(path, 1);
    EXPECT_EQ(picture::pixels(*again, {100, 100}, {0, 0, 300, 400})->pixelColor(90, 50),
              QColor(Qt::red));
    EXPECT_EQ(picture::pixels(*again, {100, 100}, {0, 0, 600, 300})->pixelColor(90, 50),
              QColor(Qt::blue));
}

TEST_F(PictureStore, AnEntryThatIsNotWhatWasAskedIsDecodedAfresh) {
    const std::string path = save("tile.png", Qt::red, Qt::blue);
    draw(path);
    ASSERT_EQ(entries().size(), 1);
    const QString entry = pictures + "/" + entries().front();
    const struct {
        const char* what;
        std::function<void(QFile&)> spoil;
    } cases[] = {
        {"cut short", [](QFile& f) { f.resize(f.size() - 1); }},
        {"longer",
         [](QFile& f) {
             f.seek(f.size());
             f.write("x");
         }},
        {"damaged header",
         [](QFile& f) {
             f.seek(5);  // the width
             f.write("\xff");
         }},
        {"empty", [](QFile& f) { f.resize(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(entry);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        c.spoil(f);
        f.close();
        const std::size_t recalled = picture::store::recalled();
        const auto img = draw(path);
        EXPECT_EQ(picture::store::recalled(), recalled);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->pixelColor(10, 10), QColor(Qt::red));
        EXPECT_EQ(draw(path)->pixelColor(290, 190), QColor(Qt::blue));  // written over: read back
        EXPECT_EQ(picture::store::recalled(), recalled + 1);
    }
}

TEST_F(PictureStore, AChangedFileIsNeverShownFromTheOldEntry) {
    const std::string path = save("tile.png", Qt::red, Qt::blue);
    draw(path);
    save("tile.png", Qt::green, Qt::yellow);  // same name and size, other pixels
    const auto img = draw(path);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->pixelColor(10, 10), QColor(Qt::green));
}

TEST_F(PictureStore, SmallPicturesAndRunsWithoutADataFolderKeepNothing) {
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const QString iconPath = root.path() + "/icon.png";
    ASSERT_TRUE(icon.save(iconPath));
    draw(iconPath.toStdString(), {32, 32});
    EXPECT_TRUE(entries().isEmpty());

    QTemporaryDir elsewhere;
    QImage tile(600, 400, QImage::Format_ARGB32);
    tile.fill(Qt::blue);
    const QString tilePath = elsewhere.path() + "/tile.png";
    ASSERT_TRUE(tile.save(tilePath));
    ASSERT_TRUE(QDir(root.path()).removeRecursively());  // the data folder went away
    EXPECT_EQ(draw(tilePath.toStdString())->pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_FALSE(QDir(root.path()).exists());  // and is not made again
}

// A batch that must decode a file is done before the drawing goes on (a decode holds the whole
// file's pixels); one read back from the store goes on beside the drawing until it is needed.
TEST_F(PictureStore, OnlyABatchReadBackGoesOnBesideTheDrawing) {
    const std::string path = save("tile.png", Qt::red, Qt::blue);
    const auto file = picture::open(path, 1);
    ASSERT_NE(file, nullptr);
    const std::size_t decodes = picture::decodeCount();
    {
        picture::Decoding first({{file.get(), {300, 200}, {}}});
        EXPECT_EQ(picture::decodeCount(), decodes + 1);  // decoded, and done already
    }
    picture::forget(path);  // as on the next run: the file opened anew
    const auto again = picture::open(path, 1);
    picture::Decoding second({{again.get(), {300, 200}, {}}});
    EXPECT_EQ(picture::decodeCount(), decodes + 1);  // read back: still going
    ASSERT_EQ(second.held().size(), 1u);
    EXPECT_EQ(picture::decodeCount(), decodes + 2);
    EXPECT_EQ(second.held()[0]->pixelColor(10, 10), QColor(Qt::red));
}

// Entries made at build time ship with the app: the first run maps them instead of decoding,
// and writes nothing into its caches for them. Bands of whole rows come from the entry of the
// whole picture, as they would decode; other parts are decoded.
TEST_F(PictureStore, ShippedEntriesAndTheirRowsAreReadInsteadOfDecoded) {
    // A cover: red rows above, blue rows below, drawn whole at its own size by the build.
    QImage cover(600, 400, QImage::Format_ARGB32);
    cover.fill(Qt::blue);
    QPainter(&cover).fillRect(0, 0, 600, 150, Qt::red);
    const QString path = root.path() + "/cover.png";
    ASSERT_TRUE(cover.save(path, "PNG"));
    QTemporaryDir shipped;
    {
        const auto file = picture::open(path.toStdString(), 1);
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(picture::store::writeEntry(shipped.path().toStdString(), file->bytes, {},
                                               *picture::pixels(*file)));
    }
    // What decoding gives, for comparing (then forgotten, with the caches folder).
    const auto decodedBand = [&](QRect band) {
        picture::forget(path.toStdString());
        const QImage img = *picture::pixels(*picture::open(path.toStdString(), 1), {}, band);
        QDir(pictures).removeRecursively();
        return img;
    };
    const QRect middle(0, 100, 600, 200);
    const QImage wantWhole = decodedBand({}), wantMiddle = decodedBand(middle);
    picture::store::setShippedDirectory(shipped.path().toStdString());

    picture::forget(path.toStdString());  // a fresh install's first run
    const auto file = picture::open(path.toStdString(), 1);
    const std::size_t decodes = picture::decodeCount(), recalled = picture::store::recalled();
    {
        picture::Decoding batch({{file.get(), {}, middle}});  // the start-up screen's band
        EXPECT_EQ(picture::decodeCount(), decodes) << "read back beside the drawing";
        ASSERT_EQ(batch.held().size(), 1u);
        EXPECT_EQ(*batch.held()[0], wantMiddle);
        EXPECT_EQ(batch.held()[0]->pixelColor(5, 49), QColor(Qt::red));
        EXPECT_EQ(batch.held()[0]->pixelColor(5, 50), QColor(Qt::blue));
    }
    EXPECT_EQ(*picture::pixels(*file), wantWhole);
    EXPECT_EQ(picture::store::recalled(), recalled + 2);
    EXPECT_TRUE(entries().isEmpty()) << "nothing of the shipped pictures in the caches";

    // Parts that are not whole rows at their own size are decoded (and kept as before).
    const struct {
        const char* what;
        QSize size;
        QRect part;
    } decoded[] = {
        {"narrower than the file", {}, {10, 100, 500, 200}},
        {"rows scaled", {300, 100}, middle},
    };
    for (const auto& c : decoded) {
        SCOPED_TRACE(c.what);
        const std::size_t before = picture::store::recalled();
        const auto img = picture::pixels(*file, c.size, c.part);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(picture::store::recalled(), before);
    }
    EXPECT_EQ(entries().size(), 2);
    picture::store::setShippedDirectory("");
}

TEST_F(PictureStore, TheFolderKeepsToItsBudgetOldestFirst) {
    const qint64 entry = 48 + 300 * 200 * 4;  // header and pixels
    picture::store::setBudget(static_cast<std::size_t>(2 * entry));
    const std::string a = save("a.png", Qt::red, Qt::blue), b = save("b.png", Qt::green, Qt::blue),
                      c = save("c.png", Qt::yellow, Qt::blue);
    const auto writtenAgo = [&](int seconds) {
        for (const QString& name : entries()) {
            QFile f(pictures + "/" + name);
            if (f.fileTime(QFileDevice::FileModificationTime) >
                QDateTime::currentDateTime().addSecs(-5)) {
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                          QFileDevice::FileModificationTime));
            }
        }
    };
    draw(a);
    writtenAgo(20);
    draw(b);
    writtenAgo(10);
    EXPECT_EQ(entries().size(), 2);
    draw(c);
    EXPECT_EQ(entries().size(), 2);
    const std::size_t recalled = picture::store::recalled();
    draw(c);
    draw(b);
    EXPECT_EQ(picture::store::recalled(), recalled + 2);
    draw(a);  // the oldest went
    EXPECT_EQ(picture::store::recalled(), recalled + 2);
}

}  // namespace
}  // namespace engine
