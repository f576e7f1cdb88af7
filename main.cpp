// Quillora: the entry. Starts the runtime the command line asks for, then the app (or, with
// --gallery, the engine's developer gallery; --gallery toolkit opens the toolkit's).
#include "core/AppStart.h"
#include "engine/composer/Composer.h"
#include "engine/core/Launcher.h"
#include "engine/core/Runtime.h"
#include "engine/gallery/GalleryScene.h"

int main(int argc, char** argv) {
    return engine::launch(argc, argv, [](engine::Runtime& rt, const engine::LaunchOptions& o) {
        if (o.settings.count("gallery") && o.settings.at("gallery") == "toolkit") {
            startQuillora(rt, o, "toolkit.gallery");
            return;
        }
        if (o.settings.count("gallery")) {
            engine::gallery::registerGallery(rt.composer());
            rt.composer().gotoScene("gallery");
            return;
        }
        startQuillora(rt, o);
    });
}
