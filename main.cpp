// Quillora: the entry. Starts the runtime the command line asks for and the first scene.
#include "engine/composer/Composer.h"
#include "engine/core/Launcher.h"
#include "engine/core/Runtime.h"
#include "engine/gallery/GalleryScene.h"

int main(int argc, char** argv) {
    return engine::launch(argc, argv, [](engine::Runtime& rt, const engine::LaunchOptions&) {
        engine::gallery::registerGallery(rt.composer());
        rt.composer().gotoScene("gallery");
    });
}
