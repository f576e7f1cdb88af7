/*
 * Gives view tests a clean start and helpers for acting as a user. SetUp empties the data folder
 * and resets the global state before it registers the popup and enters an empty scene; TearDown
 * clears alerts and state again, so one test cannot affect the next. The helpers make picture
 * files, send touches with time passing between them, and read the alert or popup on top.
 */
#pragma once

// A headless runtime with the app's pictures, the popup host and a data folder of its own.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "_support/BuildDir.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/storage/Paths.h"
#include "ui/common/InputPopup.h"

using quillora::test::buildDir;
using quillora::test::withPictures;

struct Views : ::testing::Test {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folder.
    std::filesystem::path data = std::filesystem::temp_directory_path() /
                                 ("qv-views-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::HeadlessRuntime rt{withPictures()};

    void SetUp() override {
        // Folders left by an earlier process with the same id are removed before the path is set
        // as data root.
        std::filesystem::remove_all(data);
        engine::storage::setDataRoot(data.string());
        resetGlobals();
        resetNavigation();
        installBackKeyHandler(rt);
        ui::registerInputPopup(rt.composer());
        // An empty scene to stand on, so that a popup in the overlay has something beneath it.
        rt.composer().registerScene("below", [] { return std::make_unique<engine::Scene>(); });
        rt.composer().gotoScene("below");
        rt.advance(100);
    }
    void TearDown() override {
        engine::native::clearAlerts();
        resetNavigation();
        resetGlobals();
        std::filesystem::remove_all(data);
    }

    // A picture file of the size in the temporary folder.
    std::string picture(const std::string& name, int w, int h) {
        // The folder is asked for at each call, as it depends on the data root set in SetUp.
        const std::string dir = engine::storage::directory(engine::storage::Directory::Temporary);
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        img.save(QString::fromStdString(dir + "/" + name), "JPEG");
        return dir + "/" + name;
    }
    void tapAt(double x, double y) {
        // Time passes between press and release, and again afterwards so that what the tap started
        // can run.
        rt.touch(engine::TouchPhase::Began, x, y, 1);
        rt.advance(30);
        rt.touch(engine::TouchPhase::Ended, x, y, 1);
        rt.advance(150);
    }
    void tap(const engine::DisplayObject& o) {
        // The bounds are in the object's own coordinates; mapping them first makes the tap hit the
        // centre even when the object is moved or scaled.
        const engine::Rect b = o.contentTransform().mapRect(o.localBounds());
        tapAt(b.x + b.w / 2, b.y + b.h / 2);
    }
    std::string alertTitle() const {
        const auto* a = engine::native::topAlert();
        return a ? a->title : "";
    }
    bool popupUp() { return rt.composer().getSceneName("overlay") == kInputPopupScene; }
};
