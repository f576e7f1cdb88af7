/*
 * Checks shared UI building blocks on a headless runtime: gradient paints, a button, the top bar,
 * text and search fields, and the remote picture. The tests build elements, play user input or
 * deliveries into them, and read back their properties and what their callbacks recorded. Globals
 * are reset before each test, so nobody is signed in at the start. The picture tests replace the
 * downloader with one that stores its delivery callbacks, which lets a test choose when and in
 * what order pictures arrive.
 */
#include <gtest/gtest.h>

#include "_support/BuildDir.h"

#include <cstdlib>
#include <filesystem>

#include "core/Globals.h"
#include "engine/core/Log.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/NativeField.h"
#include "ui/common/CElements.h"
#include "ui/common/Paints.h"
#include "ui/common/RemoteImage.h"
#include "ui/common/SearchField.h"
#include "ui/common/UIBuilder.h"
#include "ui/common/topbar.h"

namespace {

using quillora::test::resourceDir;
engine::RuntimeConfig config() {
    engine::RuntimeConfig c;
    c.resourceDir = quillora::test::resourceDir();
    return c;
}

struct Elements : ::testing::Test {
    engine::HeadlessRuntime rt{config()};
    void SetUp() override { resetGlobals(); }
};

}  // namespace

TEST_F(Elements, PaintsAreGradientRecords) {
    const auto login = ui::CElements::getLoginGradient();
    EXPECT_EQ(login["type"], "gradient");
    EXPECT_EQ(login["direction"], "up");
    const engine::Paint p = ui::toPaint(ui::CElements::getStartupPaint());
    EXPECT_EQ(p.kind, engine::Paint::Kind::Gradient);
    // Colour channels are eight-bit values divided by 255, 0x82 giving about 0.51, hence the
    // tolerance.
    EXPECT_NEAR(p.color1.a, 0.85, 1e-9);
    EXPECT_NEAR(p.color1.g, 0x82 / 255.0, 1e-9);
    EXPECT_NEAR(p.color2.b, 0x86 / 255.0, 1e-9);
    EXPECT_EQ(p.angle, 180);
    EXPECT_EQ(ui::brandFill().angle, 300);
}

TEST_F(Elements, CancelOrderButtonDimsWhilePressed) {
    int calls = 0;
    auto g = ui::CElements::getCancelOrderButton([&] { ++calls; });
    g->setPosition(200, 400);
    rt.stage()->insert(g);
    // The label is found as the last child; the cast gives null if something other than a text is
    // added after it.
    auto label = std::dynamic_pointer_cast<engine::Text>(g->children().back());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Cancel NOT FOUND");  // nobody signed in
    const double x = 220, y = 400;
    rt.touch(engine::TouchPhase::Began, x, y);
    EXPECT_EQ(g->alpha(), 0.5);
    rt.touch(engine::TouchPhase::Moved, x + 5, y);
    EXPECT_EQ(g->alpha(), 0.5);
    rt.touch(engine::TouchPhase::Ended, x + 5, y);
    EXPECT_EQ(g->alpha(), 1);
    EXPECT_EQ(calls, 1);
    rt.touch(engine::TouchPhase::Began, x, y);
    rt.touch(engine::TouchPhase::Cancelled, x, y);
    EXPECT_EQ(g->alpha(), 1);
    // Lifted far away: restored, not triggered.
    rt.touch(engine::TouchPhase::Began, x, y);
    rt.touch(engine::TouchPhase::Moved, 700, 1300);
    rt.touch(engine::TouchPhase::Ended, 700, 1300);
    EXPECT_EQ(g->alpha(), 1);
    // Still one: neither the cancelled press nor the one lifted outside counts as a tap.
    EXPECT_EQ(calls, 1);
}

TEST_F(Elements, TopBarKeepsItsTitleForTheScreen) {
    auto bar = ui::topbar::create(rt.stage());
    ASSERT_TRUE(bar->top_txt);
    EXPECT_EQ(bar->top_txt->text(), "");
    bar->top_txt->setText("My Wallet");
    EXPECT_EQ(bar->parent(), rt.stage().get());
    const double status = rt.device().statusBarHeight;
    // The title sits halfway down the 100 units below the status bar; with a status bar of 40, y
    // would be 90 and the bar 140 high.
    EXPECT_EQ(bar->top_txt->y(), status + 50);
    EXPECT_NEAR(bar->contentHeight(), status + 100, 1e-9);
    EXPECT_EQ(bar->top_txt->font().name, "SFUIText-Medium");
}

TEST_F(Elements, TextFieldsReportTheirEvents) {
    std::vector<std::pair<engine::InputPhase, std::string>> phases;
    auto email = ui::CElements::getLoginEmailField([&](const engine::InputEvent& e) {
        phases.push_back({e.phase, e.text});
    });
    EXPECT_EQ(email->placeholder, "Type your email here");
    EXPECT_EQ(email->returnKey, "next");
    EXPECT_FALSE(email->isSecure);
    auto pass = ui::CElements::getLoginPassField(nullptr);
    EXPECT_TRUE(pass->isSecure);
    EXPECT_EQ(pass->returnKey, "done");
    std::vector<std::string> submitted;
    // This field's callback hears the submit but not the typing, so 12.5 leaves a single entry.
    auto changer = ui::CElements::getChangerInputField(
        "left", [&](const engine::InputEvent& e) { submitted.push_back(e.text); });
    rt.stage()->insert(email);
    rt.stage()->insert(changer);
    email->userType("a@b.c");
    changer->userType("12.5");
    changer->userSubmit();
    rt.advance(50);
    using enum engine::InputPhase;
    // Nothing submits the email field; its Ended comes from the typing that moves on to the other
    // field.
    EXPECT_EQ(phases, (std::vector<std::pair<engine::InputPhase, std::string>>{
                          {Began, ""}, {Editing, "a@b.c"}, {Ended, "a@b.c"}}));
    EXPECT_EQ(submitted, (std::vector<std::string>{"12.5"}));
}

TEST_F(Elements, SearchFieldTakesTheKeyboardOnlyWhenAsked) {
    std::vector<std::string> texts;
    auto quiet = ui::SearchField::create(
        "Search", [&](const auto& e) { texts.push_back(e.text); }, false);
    rt.stage()->insert(quiet);
    EXPECT_EQ(engine::native::keyboardFocus(), nullptr);
    auto eager = ui::SearchField::create("Find", nullptr, true);
    rt.stage()->insert(eager);
    EXPECT_EQ(engine::native::keyboardFocus(), eager->field().get());

    quiet->field()->userType("ann");
    rt.advance(50);
    EXPECT_EQ(texts.back(), "ann");
    quiet->onHide();
    EXPECT_FALSE(quiet->field()->isShown());
    // Typing had taken the keyboard over from the eager field; hiding this one does not hand it
    // back.
    EXPECT_EQ(engine::native::keyboardFocus(), nullptr);
    EXPECT_EQ(quiet->field()->text(), "ann");  // kept while hidden
    quiet->onShow();
    EXPECT_TRUE(quiet->field()->isShown());
    quiet->reset();
    EXPECT_EQ(quiet->field()->text(), "");
    quiet->setHint("Clients");
    EXPECT_EQ(quiet->field()->placeholder, "Clients");
}

namespace {
// Delivers a shipped picture in place of a download, once or twice.
struct LocalImages {
    std::string file = "new-images/washAndFoldText.png";  // 650 x 170
    int copies = 1;
    std::vector<std::string> names;
    std::vector<ui::ImageDelivery> pending;
    // The returned function keeps a pointer to this object, so the object must outlive the
    // downloads started through it. It only stores the request; nothing arrives until the test
    // delivers it.
    ui::ImageDownloader downloader() {
        return [this](const std::string&, const std::string& name, const std::string&, bool,
                      ui::ImageDelivery deliver) {
            names.push_back(name);
            pending.push_back(deliver);
        };
    }
    // file and copies are read at delivery, not at request, so a test may change them in between.
    void deliverAll() {
        for (auto& d : pending)
            for (int i = 0; i < copies; ++i) d(file, resourceDir());
        pending.clear();
    }
};
}  // namespace

TEST_F(Elements, RemoteImageFitsIntoItsFrame) {
    LocalImages images;
    auto probe = engine::display::newImage(images.file);
    ASSERT_TRUE(probe) << "pictures are built into " << resourceDir();
    ASSERT_GT(probe->width(), probe->height());  // a wide picture

    // An empty side sets no bound; with both empty the picture keeps its own size.
    struct Case {
        std::optional<double> w, h;
        double expectW, expectH;
    };
    // 650 / 170 is about 3.82. In a 210 x 999 frame the width limits, giving about 210 x 55; in
    // 1000 x 50 the height does, giving about 191 x 50.
    const double aspect = probe->width() / probe->height();
    const Case cases[] = {
        {210, 999, 210, 210 / aspect},
        {std::nullopt, 100, 100 * aspect, 100},
        {300, std::nullopt, 300, 300 / aspect},
        {std::nullopt, std::nullopt, probe->width(), probe->height()},
        {1000, 50, 50 * aspect, 50},
    };
    for (const auto& c : cases) {
        auto r = ui::RemoteImage::create(images.downloader());
        rt.stage()->insert(r);
        r->setFrameSize(c.w, c.h);
        r->download("http://example.test/p/1.png", "png");
        images.deliverAll();
        ASSERT_EQ(r->content()->numChildren(), 1u);
        EXPECT_NEAR(r->content()->child(0)->contentWidth(), c.expectW, 1e-6);
        EXPECT_NEAR(r->content()->child(0)->contentHeight(), c.expectH, 1e-6);
    }
    // The five cases ask for the same url and type, so the first recorded name speaks for each of
    // them.
    EXPECT_EQ(images.names.front(),
              ui::RemoteImage::cacheFileName("http://example.test/p/1.png", "png"));
    EXPECT_EQ(images.names.front().size(), 11u);
}

TEST_F(Elements, RemoteImageStacksCopiesAndDropsWhatArrivesTooLate) {
    LocalImages images;
    images.copies = 2;  // cached copy, then the downloaded one
    auto r = ui::RemoteImage::create(images.downloader());
    rt.stage()->insert(r);
    ui::UIBuilder b;
    // Options set before the download apply to pictures that arrive later, as the anchor and width
    // checks below show.
    b.setRoot(rt.stage()).jumpTo(r).option("frameSize", 100).option("anchor", 0, 0);
    r->download("http://example.test/a.png", "png");
    images.deliverAll();
    ASSERT_EQ(r->content()->numChildren(), 2u);
    EXPECT_EQ(r->content()->child(1)->anchorX(), 0);
    EXPECT_NEAR(r->content()->child(1)->contentWidth(), 100, 1e-6);

    r->download("http://example.test/b.png", "png");  // starts again from empty
    EXPECT_EQ(r->content()->numChildren(), 0u);
    // The local pointer keeps the object alive off the stage, so its content can still be read
    // after the late delivery.
    r->removeSelf();
    // Capture has to start before the delivery, since the message is logged while that runs.
    engine::log::startCapture();
    images.deliverAll();
    EXPECT_TRUE(engine::log::capturedContains("dropped"));
    engine::log::stopCapture();
    EXPECT_EQ(r->content()->numChildren(), 0u);

    // The copy of an earlier download, arriving after a later one began or after the place was
    // emptied, stays out: only the latest picture shows.
    LocalImages slow;
    auto place = ui::RemoteImage::create(slow.downloader());
    rt.stage()->insert(place);
    place->download("http://example.test/first.png", "png");
    place->download("http://example.test/second.png", "png");
    // The callbacks are called one by one instead of through deliverAll(), because the order
    // matters: the stale first picture arrives while the second is still awaited.
    ASSERT_EQ(slow.pending.size(), 2u);
    slow.pending[0](slow.file, resourceDir());
    EXPECT_EQ(place->content()->numChildren(), 0u);
    slow.pending[1](slow.file, resourceDir());
    EXPECT_EQ(place->content()->numChildren(), 1u);
    place->download("http://example.test/third.png", "png");
    place->clear();
    // Nothing clears pending here, so the third request has index 2.
    slow.pending[2](slow.file, resourceDir());
    EXPECT_EQ(place->content()->numChildren(), 0u);

    auto broken = ui::RemoteImage::create(images.downloader());
    rt.stage()->insert(broken);
    // A file that cannot be loaded must leave the content empty, without a blank child. copies is
    // still 2, so the failure happens twice.
    images.file = "data/no-such-picture.png";
    broken->download("http://example.test/c.png", "png");
    images.deliverAll();
    EXPECT_EQ(broken->content()->numChildren(), 0u);
}
