/*
 * Builds demo scenes for the engine's shapes, texts, images, tweens, touches, native views and
 * widgets, and registers them by name with the composer. The main scene stacks its sections down
 * the page: section methods take a y to draw from, and several hand one back from which create()
 * works out the next start. Its buttons open other scenes through their registered names, so the
 * strings must match on both sides. Each scene's view holds its display objects, while the main
 * scene also keeps pointers to the few that change later.
 */
#include "galleries/EngineGallery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/runtime/Runtime.h"
#include "engine/transition/Transition.h"
#include "engine/widget/Button.h"
#include "engine/widget/PickerWheel.h"
#include "engine/widget/Switch.h"
#include "engine/widget/TableView.h"
#include "galleries/EngineGalleryMap.h"

namespace engine::gallery {

namespace {

// Takes channels from 0 to 255 but alpha from 0 to 1. Dividing by 255.0 avoids integer division,
// which would turn 128 into 0 instead of about 0.5.
Color rgb(int r, int g, int b, double a = 1) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

// Places the text by its top-left corner. Callers that want it centred on a point change the
// anchor of the returned text.
std::shared_ptr<Text> label(const GroupRef& parent, const std::string& text, double x, double y,
                            double size, Color c, const std::string& font = "system") {
    auto t = display::newText(text, {font, size});
    t->setColor(c.r, c.g, c.b, c.a);
    t->setAnchor(0, 0);
    t->setPosition(x, y);
    parent->insert(t);
    return t;
}

// The main page. create() must fill the stored pointers before show() starts the spin or a
// listener runs, since those use them directly.
class Gallery : public Scene {
  public:
    void create(const SceneParams&) override {
        const Device& d = Runtime::current().device();
        addBackdrop(d);
        // Starts 40 below the title bar. With an origin of 0 and a status bar of 40 that is 180;
        // addShapes() returns 230, the top of its row 90 high, so adding 130 leaves 40 free and
        // the gradients start at 360.
        double y = d.originY + d.statusBarHeight + 140;
        y = addShapes(y) + 130;
        y = addGradients(y) + 130;
        // Adds nothing here, because addTexts() returns a y that already includes its gap.
        y = addTexts(y);
        y = addImages(y) + 130;
        y = addTweensAndTouches(y);
        addFieldAndAlert(y + 130);
        // Measured from the bottom of the screen, unlike the sections above, so the row stays at
        // the edge whatever the screen height.
        addWidgetRow(d.originY + d.actualHeight - 50);
    }

    // The page and the title bar.
    void addBackdrop(const Device& d) {
        const double left = d.originX, top = d.originY, w = d.actualWidth, h = d.actualHeight;
        auto bg = display::newRect(w, h);
        bg->setAnchor(0, 0);
        bg->setPosition(left, top);
        bg->setFill(Paint::solid(rgb(247, 247, 247)));
        view()->insert(bg);

        auto bar = display::newRect(w, d.statusBarHeight + 100);
        bar->setAnchor(0, 0);
        bar->setPosition(left, top);
        bar->setFill(Paint::gradient(rgb(0, 128, 255), rgb(62, 211, 236), 300));
        view()->insert(bar);
        auto title =
            label(view(), "Engine gallery", 0, 0, 40, rgb(255, 255, 255), "SFUIText-Medium");
        title->setAnchor(0.5, 0.5);
        title->setPosition(d.content.width / 2.0, top + d.statusBarHeight + 50);
    }

    // A rectangle, a rounded one, a circle, a star and a line.
    double addShapes(double y) {
        label(view(), "Shapes", 40, y, 30, rgb(102, 102, 102), "system-bold");
        y += 50;
        auto rect = display::newRect(120, 90);
        rect->setAnchor(0, 0);
        rect->setPosition(40, y);
        rect->setFill(Paint::solid(rgb(0, 119, 255)));
        view()->insert(rect);
        auto rounded = display::newRoundedRect(120, 90, 20);
        rounded->setAnchor(0, 0);
        rounded->setPosition(190, y);
        rounded->setFill(Paint::solid(rgb(99, 176, 235)));
        rounded->setStrokeWidth(4);
        rounded->setStrokeColor(0, 0.3, 0.6);
        view()->insert(rounded);
        auto circle = display::newCircle(45);
        circle->setPosition(385, y + 45);
        circle->setFill(Paint::solid(rgb(236, 63, 92)));
        view()->insert(circle);
        // Ten x, y pairs around the origin, outer tips alternating with inner corners, so the star
        // is placed by its middle, level with the circle.
        auto star = display::newPolygon(
            {0, -50, 14, -16, 48, -16, 20, 6, 30, 40, 0, 18, -30, 40, -20, 6, -48, -16, -14, -16});
        star->setPosition(510, y + 45);
        star->setFill(Paint::solid(rgb(255, 190, 40)));
        view()->insert(star);
        auto line = display::newLine({580, y + 80, 620, y + 10, 660, y + 70, 720, y + 20});
        line->setStrokeWidth(6);
        line->setStrokeColor(0.2, 0.2, 0.2);
        view()->insert(line);
        return y;
    }

    // A rounded rectangle per gradient direction.
    double addGradients(double y) {
        label(view(), "Gradients", 40, y, 30, rgb(102, 102, 102), "system-bold");
        y += 50;
        const char* dirs[] = {"down", "up", "left", "right"};
        for (int i = 0; i < 4; ++i) {
            auto g = display::newRoundedRect(150, 90, 12);
            g->setAnchor(0, 0);
            // A step of 180 for boxes 150 wide leaves gaps of 30: left edges at 40, 220, 400 and
            // 580, the last box ending at 730.
            g->setPosition(40 + i * 180, y);
            g->setFill(Paint::gradient(rgb(0, 120, 162), rgb(0, 66, 134, 1), dirs[i]));
            view()->insert(g);
            auto t = label(view(), dirs[i], 40 + i * 180 + 75, y + 45, 26, rgb(255, 255, 255));
            t->setAnchor(0.5, 0.5);
        }
        return y;
    }

    // Two fonts and a wrapped text; returns the y under them.
    double addTexts(double y) {
        label(view(), "Texts", 40, y, 30, rgb(102, 102, 102), "system-bold");
        y += 50;
        label(view(), "System font 27", 40, y, 27, rgb(0, 0, 0));
        label(view(), "Century Gothic 35", 360, y - 4, 35, rgb(0, 119, 255), "century_gothic.ttf");
        y += 50;
        auto wrapped = display::newText(
            "A longer text wraps inside its width and keeps its alignment, as labels on a "
            "phone do.",
            {"system", 26}, 720, 0, "left");
        wrapped->setColor(0.4, 0.4, 0.4);
        wrapped->setAnchor(0, 0);
        wrapped->setPosition(40, y);
        view()->insert(wrapped);
        // The height depends on how many lines the font makes of the text, so it is read back
        // here; the 30 is the gap before the next section.
        y += wrapped->height() + 30;
        return y;
    }

    // Shipped pictures on a dark band.
    double addImages(double y) {
        label(view(), "Images", 40, y, 30, rgb(102, 102, 102), "system-bold");
        y += 50;
        // Pictures on a dark band, since the logo and spinner are white.
        auto band = display::newRoundedRect(720, 120, 16);
        band->setAnchor(0, 0);
        band->setPosition(40, y - 15);
        band->setFill(Paint::gradient(rgb(0, 120, 162), rgb(0, 66, 134), "down"));
        view()->insert(band);
        double px = 60;
        int placed = 0;
        for (const char* path : {"new-images/qvs_logo_light.png", "images/Splash/spinner@2x.png",
                                 "images/Login/loginBtn@3x.png"}) {
            // A picture that gives null is skipped and leaves no hole, because px moves on only
            // for placed ones.
            if (auto img = display::newImage(path)) {
                // Shrinks to fit 250 wide by 80 high and does not enlarge: a picture 300 wide and
                // 200 high gets min(1, 0.4, 0.83) = 0.4 and is shown 120 by 80.
                const double s = std::min({1.0, 80 / img->height(), 250 / img->width()});
                img->setScale(s);
                img->setAnchor(0, 0);
                img->setPosition(px, y);
                view()->insert(img);
                px += img->contentWidth() + 30;
                ++placed;
            }
        }
        if (placed == 0)
            label(view(), "(no pictures built yet)", 60, y + 25, 26, rgb(255, 255, 255));
        return y;
    }

    // A spinning square, a ball to drag and a button that counts taps and opens an overlay.
    double addTweensAndTouches(double y) {
        label(view(), "Tweens and touches", 40, y, 30, rgb(102, 102, 102), "system-bold");
        y += 60;
        // Placed here at rest; show() starts its motion, so building the page does not yet run a
        // tween.
        spinner_ = display::newRoundedRect(80, 80, 10);
        spinner_->setPosition(100, y + 40);
        spinner_->setFill(Paint::gradient(rgb(0, 128, 255), rgb(62, 211, 236), "down"));
        view()->insert(spinner_);

        // Drag the ball: it keeps the touch (focus) until released.
        auto ball = display::newCircle(40);
        ball->setPosition(260, y + 40);
        ball->setFill(Paint::solid(rgb(236, 63, 92)));
        ball->name = "ball";
        view()->insert(ball);
        // Focus is set per touch id, so moves keep coming to the ball when the finger runs ahead
        // of it. The last branch takes the remaining phases, so a cancelled touch also gives up
        // the focus and restores the scale.
        ball->addTouchListener([ball](const TouchEvent& e) {
            auto& touches = Runtime::current().touches();
            if (e.phase == engine::TouchPhase::Began) {
                touches.setFocus(ball.get(), e.id);
                ball->setScale(1.2);
            } else if (e.phase == engine::TouchPhase::Moved) {
                ball->setPosition(e.x, e.y);
            } else {
                touches.setFocus(nullptr, e.id);
                ball->setScale(1);
            }
            return true;
        });

        tapCount_ = label(view(), "Taps: 0", 340, y + 20, 30, rgb(0, 0, 0));
        auto button = display::newRoundedRect(220, 80, 40);
        button->setPosition(640, y + 40);
        button->setFill(Paint::solid(rgb(0, 128, 255)));
        view()->insert(button);
        auto buttonText =
            label(view(), "Overlay", 640, y + 40, 30, rgb(255, 255, 255), "system-bold");
        buttonText->setAnchor(0.5, 0.5);
        // taps_ lives in the scene, so the count carries on after the overlay closes and the next
        // tap shows one more.
        button->addTapListener([this](const TapEvent&) {
            ++taps_;
            tapCount_->setText("Taps: " + std::to_string(taps_));
            log::line("Gallery: overlay opened");
            SceneOptions o;
            o.isModal = true;
            o.effect = "fade";
            o.time = 300;
            Runtime::current().composer().showOverlay("gallery.overlay", o);
            return true;
        });
        return y;
    }

    // A switch and a button that opens the widget overlay, along the bottom edge.
    void addWidgetRow(double y) {
        widget::SwitchOptions so;
        so.x = 90;
        so.y = y;
        auto state = label(view(), "Switch is off", 160, y - 16, 27, rgb(0, 0, 0));
        // Captures the label itself, so it needs no member and lives as long as the handler. The
        // event holds the state after the press, so the text follows it directly.
        so.onPress = [state](const widget::SwitchEvent& e) {
            state->setText(e.isOn ? "Switch is on" : "Switch is off");
        };
        view()->insert(widget::newSwitch(so));
        widget::ShapeButtonOptions bo;
        bo.label = "Widgets";
        bo.width = 220;
        bo.height = 70;
        bo.cornerRadius = 35;
        bo.emboss = true;
        bo.font = {"system-bold", 28};
        bo.fillColor = {Paint::solid(rgb(120, 90, 220)), Paint::solid(rgb(90, 60, 180, 0.9))};
        bo.labelColor = {rgb(255, 255, 255), rgb(230, 230, 230)};
        bo.x = 640;
        bo.y = y;
        bo.onRelease = [](const TouchEvent&) {
            SceneOptions o;
            o.isModal = true;
            o.effect = "fade";
            o.time = 250;
            Runtime::current().composer().showOverlay("gallery.widgets", o);
        };
        view()->insert(widget::newShapeButton(bo));
        // Reuses the options of the first button: height, corner radius, embossing, font, label
        // colours and y carry over, so a change to those above alters both buttons.
        bo.label = "Map";
        bo.width = 150;
        bo.x = 440;
        bo.fillColor = {Paint::solid(rgb(0, 160, 120)), Paint::solid(rgb(0, 130, 95, 0.9))};
        bo.onRelease = [](const TouchEvent&) {
            Runtime::current().composer().gotoScene("gallery.map");
        };
        view()->insert(widget::newShapeButton(bo));
    }

    // A name field and a button that share greet(): submitting the field or tapping the button
    // shows the same alert. The line of text below stays empty until that alert reports back.
    void addFieldAndAlert(double y) {
        label(view(), "Native views", 40, y, 30, rgb(102, 102, 102), "system-bold");
        y += 60;
        name_ = native::newTextField(250, y + 35, 420, 70);
        name_->placeholder = "Your name";
        name_->fontSize = 30;
        view()->insert(name_);
        name_->addInputListener([this](const InputEvent& e) {
            if (e.phase == engine::InputPhase::Submitted) greet();
        });
        auto hello = display::newRoundedRect(220, 70, 35);
        hello->setPosition(620, y + 35);
        hello->setFill(Paint::solid(rgb(0, 160, 120)));
        view()->insert(hello);
        auto text = label(view(), "Say hello", 620, y + 35, 28, rgb(255, 255, 255), "system-bold");
        text->setAnchor(0.5, 0.5);
        hello->addTapListener([this](const TapEvent&) {
            greet();
            return true;
        });
        greeting_ = label(view(), "", 40, y + 90, 27, rgb(0, 0, 0));
    }

    // An empty field gives "Hello, there!". The result arrives through the callback, which tells a
    // dismissed alert from an answered one and writes the outcome to greeting_ and the log.
    void greet() {
        const std::string who = name_->text().empty() ? "there" : name_->text();
        native::showAlert(
            "Hello", "Hello, " + who + "!", {"Ok", "Again"}, [this](const AlertEvent& e) {
                const std::string answer =
                    !e.answered() ? "Alert cancelled"
                                  : "Alert answered with button " + std::to_string(e.index);
                greeting_->setText(answer);
                log::line("Gallery: " + answer);
            });
    }

    // Waits for the Did phase, so the spin starts once the page has appeared. Paired with hide(),
    // which cancels it in the Will phase; without that the legs would keep starting one another.
    void show(Phase phase, const SceneParams&) override {
        if (phase != Phase::Did) return;
        spin(1);
    }

    void hide(Phase phase) override {
        if (phase == Phase::Will) transition::cancel(spinTween_);
    }

  private:
    // Runs one leg and starts the opposite one when it completes: spin(1) turns to 180 and shrinks
    // to 0.7, then spin(-1) returns to 0 and full size, a cycle of 1800 ms. The targets are fixed
    // values, so a restart from halfway ends in the same places.
    void spin(int dir) {
        transition::Params p;
        p.time = 900;
        p.rotation = dir > 0 ? 180 : 0;
        p.xScale = dir > 0 ? 0.7 : 1;
        p.yScale = dir > 0 ? 0.7 : 1;
        p.easing = easing::inOutCubic;
        p.onComplete = [this, dir] { spin(-dir); };
        spinTween_ = transition::to(spinner_, p);
    }

    std::shared_ptr<RoundedRectShape> spinner_;
    std::shared_ptr<Text> tapCount_;
    std::shared_ptr<NativeField> name_;
    std::shared_ptr<Text> greeting_;
    // The latest leg; spin() replaces it each time, so hide() cancels the current leg rather than
    // a finished one.
    transition::Handle spinTween_ = 0;
    int taps_ = 0;
};

// A modal card that dims the page. The shade covers the whole screen from the device origin, while
// card, texts and button are placed around the centre of the content area.
class GalleryOverlay : public Scene {
  public:
    void create(const SceneParams&) override {
        const Device& d = Runtime::current().device();
        auto shade = display::newRect(d.actualWidth, d.actualHeight);
        shade->setAnchor(0, 0);
        shade->setPosition(d.originX, d.originY);
        shade->setFill(Paint::solid({0, 0, 0, 0.45}));
        view()->insert(shade);
        auto card = display::newRoundedRect(600, 360, 24);
        card->setPosition(d.content.width / 2.0, d.content.height / 2.0);
        card->setFill(Paint::solid({1, 1, 1, 1}));
        view()->insert(card);
        auto title = display::newText("A modal overlay", {"system-bold", 36});
        title->setColor(0, 0, 0);
        title->setPosition(d.content.width / 2.0, d.content.height / 2.0 - 100);
        view()->insert(title);
        auto hint = display::newText("Touches below it are kept away.", {"system", 27});
        hint->setColor(0.4, 0.4, 0.4);
        hint->setPosition(d.content.width / 2.0, d.content.height / 2.0 - 40);
        view()->insert(hint);
        auto close = display::newRoundedRect(240, 80, 40);
        close->setPosition(d.content.width / 2.0, d.content.height / 2.0 + 90);
        close->setFill(Paint::solid({0, 0.47, 1, 1}));
        view()->insert(close);
        auto closeText = display::newText("Close", {"system-bold", 30});
        closeText->setPosition(close->x(), close->y());
        view()->insert(closeText);
        close->addTapListener([](const TapEvent&) {
            Runtime::current().composer().hideOverlay("fade", 250);
            return true;
        });
    }
};

// A table of sections with pinned headers, a picker wheel and buttons.
class GalleryWidgets : public Scene {
  public:
    void create(const SceneParams&) override {
        const Device& d = Runtime::current().device();
        // Clear of the native field near the bottom, which floats above every scene.
        const double cx = d.content.width / 2.0, top = d.originY + d.statusBarHeight + 150;
        auto shade = display::newRect(d.actualWidth, d.actualHeight);
        shade->setAnchor(0, 0);
        shade->setPosition(d.originX, d.originY);
        shade->setFill(Paint::solid({0, 0, 0, 0.45}));
        view()->insert(shade);
        auto card = display::newRoundedRect(720, 990, 24);
        card->setAnchor(0.5, 0);
        card->setPosition(cx, top);
        card->setFill(Paint::solid(rgb(247, 247, 247)));
        view()->insert(card);
        auto title = label(view(), "Widgets", cx, top + 45, 36, rgb(0, 0, 0), "system-bold");
        title->setAnchor(0.5, 0.5);

        widget::TableViewOptions to;
        to.left = cx - 320;
        to.top = top + 90;
        to.width = 640;
        to.height = 400;
        // Runs whenever a row is drawn, again after it was scrolled far away and returned, and
        // once more for a pinned header's copy. It therefore builds everything from the event and
        // keeps no state.
        to.onRowRender = [](const widget::RowEvent& e) {
            const bool header = e.isCategory;
            auto t = display::newText(e.params->value("title", ""),
                                      {header ? "system-bold" : "system", header ? 24.0 : 27.0});
            t->setColor(header ? 0.4 : 0, header ? 0.4 : 0, header ? 0.4 : 0);
            t->setAnchor(0, 0.5);
            // Row titles start at 80 to clear the dot, which covers 26 to 54; headers have no dot
            // and start at 20.
            t->setPosition(header ? 20 : 80, e.height / 2);
            e.row->insert(t);
            if (!header) {
                auto dot = display::newCircle(14);
                dot->setPosition(40, e.height / 2);
                dot->setFill(Paint::solid(rgb(0, 128, 255)));
                e.row->insert(dot);
            }
        };
        auto table = widget::newTableView(to);
        // Every ninth entry is a header followed by eight rows, so a full section is 44 + 8 * 70 =
        // 604 high. Titles come from the table index: 9 becomes "Section 2" and 10 "Row 10". The
        // last header is 198, "Section 23", with just row 199 under it.
        for (int i = 0; i < 200; ++i) {
            const bool header = i % 9 == 0;
            widget::RowOptions r;
            r.isCategory = header;
            r.height = header ? 44 : 70;
            // The nested braces make a JSON object with the single key title, which the render
            // handler reads.
            r.params = {{"title", header ? "Section " + std::to_string(i / 9 + 1)
                                         : "Row " + std::to_string(i)}};
            table->insertRow(r);
        }
        view()->insert(table);

        widget::PickerWheelOptions po;
        po.left = cx - 320;
        po.top = top + 515;
        po.width = 640;
        widget::PickerColumn day, hour;
        day.labels = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        day.startIndex = 2;
        for (int hr = 7; hr <= 21; ++hr) hour.labels.push_back(std::to_string(hr) + ":00");
        hour.startIndex = 3;
        po.columns = {day, hour};
        view()->insert(widget::newPickerWheel(po));

        widget::ImageButtonOptions io;
        io.defaultFile = "images/Login/loginBtn@3x.png";
        io.x = cx;
        io.y = top + 810;
        view()->insert(widget::newImageButton(io));

        widget::LabelButtonOptions lo;
        lo.label = "Close";
        lo.font = {"system-bold", 30};
        lo.labelColor = {rgb(0, 120, 255), rgb(0, 120, 255, 0.5)};
        lo.x = cx;
        lo.y = top + 920;
        lo.onRelease = [](const TouchEvent&) {
            Runtime::current().composer().hideOverlay("fade", 250);
        };
        view()->insert(widget::newLabelButton(lo));
    }
};

}  // namespace

// Hands over factories rather than scenes, so a scene object is made when the composer calls one.
// Must run before a scene is asked for by name.
void registerGallery(Composer& composer) {
    composer.registerScene("gallery", [] { return std::make_unique<Gallery>(); });
    composer.registerScene("gallery.overlay", [] { return std::make_unique<GalleryOverlay>(); });
    composer.registerScene("gallery.widgets", [] { return std::make_unique<GalleryWidgets>(); });
    registerGalleryMap(composer);
}

}  // namespace engine::gallery
