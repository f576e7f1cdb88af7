// Quillora: the entry. Starts the runtime the command line asks for, then the app (or, with
// --gallery, the engine's developer gallery; --gallery toolkit opens the toolkit's).
#include "app/AppStart.h"
#include "engine/composer/Composer.h"
#include "engine/launcher/Launcher.h"
#include "engine/runtime/Runtime.h"
#include "galleries/EngineGallery.h"
#include "galleries/ToolkitGallery.h"

int main(int argc, char** argv) {
    return engine::launch(argc, argv, [](engine::Runtime& rt, const engine::LaunchOptions& o) {
        if (o.settings.count("gallery") && o.settings.at("gallery") == "toolkit") {
            ui::registerToolkitGallery(rt.composer());
            startQuillora(rt, o, ui::kToolkitGalleryScene);
            return;
        }
        if (o.settings.count("gallery")) {
            applyEngineSettings(o);
            engine::gallery::registerGallery(rt.composer());
            rt.composer().gotoScene("gallery");
            return;
        }
        startQuillora(rt, o);
    });
}
