/*
 * Copies a picture the user picks into a folder of the app, renders a display object into a JPEG,
 * and passes a file to a viewer. The picker and the previewer are process-wide functions that the
 * platform installs; with no picker a pick ends as not completed. Pick results come back through
 * the event loop, while saving and previewing answer by their return value.
 */
#include "engine/native/Photos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"

namespace engine::native {

namespace {
PhotoPicker& picker() {
    static PhotoPicker p;
    return p;
}
FilePreviewer& previewer() {
    static FilePreviewer p;
    return p;
}
}  // namespace

void setPhotoPicker(PhotoPicker p) {
    picker() = std::move(p);
}
void setFilePreviewer(FilePreviewer p) {
    previewer() = std::move(p);
}

void pickPhoto(const std::string& source, const std::string& directory, const std::string& fileName,
               std::function<void(const PhotoResult&)> done) {
    // Each exit goes through here, so done runs as a later event even after a refusal. A default
    // PhotoResult means not completed.
    auto finish = [done](PhotoResult r) {
        if (done) loop().post([done, r] { done(r); });
    };
    if (!storage::isSafeName(fileName)) {
        log::line("Photo: refused file name");
        return finish({});
    }
    if (!picker()) {
        log::line("Photo: no photo library or camera on this platform");
        return finish({});
    }
    const std::string chosen = picker()(source == "camera" ? "camera" : "library");
    if (chosen.empty()) return finish({});  // cancelled
    // Decoding comes before the destination is touched, so a bad choice leaves an earlier picture
    // in place.
    if (QImage(QString::fromStdString(chosen)).isNull()) {
        log::line("Photo: the chosen file is not an image");
        return finish({});
    }
    storage::makePrivateFolders(directory);
    const QString target =
        QDir(QString::fromStdString(directory)).filePath(QString::fromStdString(fileName));
    // QFile::copy refuses to overwrite, so a file of that name has to go first.
    QFile::remove(target);
    // A copy takes the mode of the library's file; the app's copy is its user's alone.
    if (!QFile::copy(QString::fromStdString(chosen), target) ||
        !storage::keepPrivate(target.toStdString())) {
        log::line("Photo: could not copy the picture");
        return finish({});
    }
    finish({true, target.toStdString()});
}

bool saveAsJpeg(const DisplayObject& object, const std::string& path, int quality) {
    if (!Runtime::exists()) return false;
    const Device& d = Runtime::current().device();
    const Rect b = object.contentTransform().mapRect(object.localBounds());
    if (b.empty()) return false;
    // Rounded up to keep a partly covered edge pixel: a width of 100.2 at scale 2 gives 201.
    const int w = std::max(1, static_cast<int>(std::ceil(b.w * d.scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(b.h * d.scale)));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        QTransform base;
        // The translation applies to points first, then the scale: with b.x = 50 and scale 2,
        // content x 60 lands on pixel 20.
        base.scale(d.scale, d.scale);
        base.translate(-b.x, -b.y);
        Transform parent;
        if (object.parent()) parent = object.parent()->contentTransform();
        const QTransform parentQ =
            QTransform(parent.a, parent.b, parent.c, parent.d, parent.tx, parent.ty) * base;
        render::Stats stats;
        render::renderObject(painter, object, parentQ, 1, QRectF(0, 0, w, h), stats);
    }
    // QSaveFile replaces the target at commit, so a failure earlier in the chain leaves an
    // existing file as it was. Permissions are narrowed before any picture bytes are written.
    QSaveFile out(QString::fromStdString(path));
    return out.open(QIODevice::WriteOnly) &&
           out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           img.save(&out, "JPEG", quality) && out.commit();
}

bool previewFile(const std::string& path) {
    if (!QFileInfo::exists(QString::fromStdString(path))) return false;
    if (previewer()) return previewer()(path);
    log::line("Preview: " + QFileInfo(QString::fromStdString(path)).fileName().toStdString());
    return true;
}

}  // namespace engine::native
