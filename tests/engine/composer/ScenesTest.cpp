// Scenes: the phases of go-to and overlays, modal overlays and touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/transition/Transition.h"

using namespace engine;

namespace {
// Writes each lifecycle call with the scene's id into one shared list, so the order between scenes
// can be compared as well. The list is not owned and has to outlive the scene, whose hide and
// destroy still write to it.
struct TraceScene : Scene {
    std::vector<std::string>* trace;
    std::string id;
    TraceScene(std::vector<std::string>* t, std::string n) : trace(t), id(std::move(n)) {}
    void create(const SceneParams&) override { trace->push_back(id + " create"); }
    void show(Phase ph, const SceneParams&) override {
        trace->push_back(id + (ph == Phase::Will ? " show will" : " show did"));
    }
    void hide(Phase ph) override {
        trace->push_back(id + (ph == Phase::Will ? " hide will" : " hide did"));
    }
    void destroy() override { trace->push_back(id + " destroy"); }
};
}  // namespace

TEST(Scenes, PhaseOrderForGotoAndOverlay) {
    // Before the runtime: its scenes still write here while it goes.
    std::vector<std::string> trace;
    HeadlessRuntime rt;
    // The name is captured by value because the loop variable is gone by the time the composer
    // creates the scene; the trace is captured by reference so that all scenes share one list.
    for (const char* n : {"a", "b", "pop"})
        rt.composer().registerScene(
            n, [&trace, n] { return std::make_unique<TraceScene>(&trace, n); });
    rt.composer().gotoScene("a");
    SceneOptions slide;
    slide.effect = "slideLeft";
    slide.time = 300;
    rt.composer().gotoScene("b", slide);
    EXPECT_TRUE(rt.composer().inTransition());
    // 400 ms passes the end of the 300 ms slide. Without this step the transition would still be
    // running, and the "did" phases of both scenes would be missing from the trace.
    rt.advance(400);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a create", "a show will", "a show did", "b create",
                                        "a hide will", "b show will", "a hide did", "b show did"}));
    EXPECT_EQ(rt.composer().getSceneName("current"), "b");
    EXPECT_EQ(rt.composer().getSceneName("previous"), "a");

    trace.clear();
    SceneOptions modal;
    modal.isModal = true;
    rt.composer().showOverlay("pop", modal);
    EXPECT_EQ(rt.composer().getSceneName("overlay"), "pop");
    EXPECT_EQ(rt.composer().overlayScene()->parentScene(), rt.composer().currentScene());
    rt.composer().hideOverlay();
    // The overlay is destroyed as soon as it is hidden, and the scene below gets no hide or show
    // calls. A scene left by go-to is kept: "a" is destroyed only by removeHidden below.
    EXPECT_EQ(trace, (std::vector<std::string>{"pop create", "pop show will", "pop show did",
                                               "pop hide will", "pop hide did", "pop destroy"}));
    EXPECT_EQ(rt.composer().getSceneName("overlay"), "");

    trace.clear();
    rt.composer().removeHidden();
    EXPECT_EQ(trace, (std::vector<std::string>{"a destroy"}));
    EXPECT_FALSE(rt.composer().gotoScene("nowhere"));
    EXPECT_EQ(rt.composer().getSceneName("current"), "b");
}

TEST(Scenes, ModalOverlayKeepsTouchesFromTheSceneBelow) {
    HeadlessRuntime rt;
    // Counts the touches that reach its square. Returning true marks the touch as handled.
    struct Button : Scene {
        int* presses;
        explicit Button(int* p) : presses(p) {}
        void create(const SceneParams&) override {
            auto r = display::newRect(200, 200);
            r->setPosition(400, 400);
            r->addTouchListener([this](const TouchEvent&) {
                ++*presses;
                return true;
            });
            view()->insert(r);
        }
    };
    int presses = 0;
    rt.composer().registerScene("base", [&] { return std::make_unique<Button>(&presses); });
    // A bare scene has nothing that could take a touch, so only the modal flag can keep the second
    // one from the button.
    rt.composer().registerScene("pop", [] { return std::make_unique<Scene>(); });
    rt.composer().gotoScene("base");
    rt.touch(TouchPhase::Began, 400, 400);
    EXPECT_EQ(presses, 1);
    SceneOptions modal;
    modal.isModal = true;
    rt.composer().showOverlay("pop", modal);
    rt.touch(TouchPhase::Began, 400, 400);
    EXPECT_EQ(presses, 1);
    rt.composer().hideOverlay();
    // Once the overlay is hidden the button has to react again, so the count goes from 1 to 2.
    rt.touch(TouchPhase::Began, 400, 400);
    EXPECT_EQ(presses, 2);
}
