/*
 * Opens the three gallery pages and then the text and date popups in one headless runtime,
 * advancing its clock before each picture. The pictures are written but compared with nothing, so
 * a failure means that a scene did not open, no popup was current or shot returned false.
 */
#include <gtest/gtest.h>

#include "_support/BuildDir.h"

#include <cstdlib>
#include <filesystem>

#include "engine/headless/HeadlessRuntime.h"
#include "galleries/ToolkitGallery.h"
#include "ui/common/InputPopup.h"

using quillora::test::resourceDir;
using quillora::test::shotsDir;

// Renders every page of the gallery and both popups (to look at), and checks that they build
// with the shipped pictures.
TEST(ToolkitGallery, EveryPageAndPopupRenders) {
    engine::RuntimeConfig c;
    c.resourceDir = resourceDir();
    engine::HeadlessRuntime rt(c);
    ui::registerToolkitGallery(rt.composer());
    const std::string dir = shotsDir("toolkit");
    std::filesystem::create_directories(dir);
    for (int page = 0; page < 3; ++page) {
        engine::SceneOptions o;
        o.params = {{"page", page}};
        ASSERT_TRUE(rt.composer().gotoScene(ui::kToolkitGalleryScene, o));
        rt.advance(100);
        EXPECT_TRUE(rt.shot(dir + "/page" + std::to_string(page) + ".png"));
    }
    ui::openGalleryTextPopup();
    rt.advance(300);
    ASSERT_TRUE(ui::currentPopupView());
    EXPECT_TRUE(rt.shot(dir + "/popup-text.png"));
    // Takes the text popup down first, so that the next currentPopupView check and picture concern
    // the date popup.
    rt.composer().hideOverlay();
    ui::openGalleryDatePopup();
    rt.advance(300);
    ASSERT_TRUE(ui::currentPopupView());
    EXPECT_TRUE(rt.shot(dir + "/popup-date.png"));
}
