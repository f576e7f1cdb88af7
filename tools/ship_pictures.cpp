// Decodes pictures the way the app does and writes their picture-store entries into a folder
// the app ships (res/pictures): a fresh install then maps the large pictures of its first
// screens as a later start does, instead of decoding them (the 1080 x 2700 cover alone took
// 36-47 ms). Each picture is decoded whole at its own size; the screens that show a band of its
// rows read those rows from the same entry. Entries of pictures no longer listed are removed.
//
//   ship-pictures OUT_DIR PICTURE.png [PICTURE.png ...]
#include <QDir>
#include <cstdio>

#include "engine/display/Picture.h"
#include "engine/display/PictureStore.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ship-pictures OUT_DIR PICTURE.png...\n");
        return 2;
    }
    const std::string out = argv[1];
    QDir().mkpath(QString::fromStdString(out));
    const QStringList before = QDir(QString::fromStdString(out)).entryList({"*.px"}, QDir::Files);
    for (const QString& name : before) QFile::remove(QString::fromStdString(out) + '/' + name);
    for (int i = 2; i < argc; ++i) {
        // No data root and no shipped folder are set: this decodes.
        const auto file = engine::picture::open(argv[i], 1);
        const auto pixels = file ? engine::picture::pixels(*file) : nullptr;
        if (!pixels || !engine::picture::store::writeEntry(out, file->bytes, {}, *pixels)) {
            std::fprintf(stderr, "ship-pictures: cannot decode or write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
