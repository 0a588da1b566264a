// A frame of the menus at their busiest over a running level: the shipped main scene with a screen
// swiping in or out and two popups opening or closing, again and again. Reported: the whole frame
// (world update, UI animation and layout), the UI draw list build, and with OpenGL ES offscreen the
// draw calls of the frame with the home screen visible. A second case steps 200 UI animations alone.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Ui.h"
#include "engine/window/OffscreenSurface.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/ui/animation/UIAnimation.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/screens/Screen.h"
#include "game/ui/screens/ScreenManager.h"

using namespace engine;

namespace {

// Makes a coloured image that fills its parent and returns the object, so the caller can add the
// Screen or Popup component to it.
GameObject* panel(World& world, GameObject* parent, const std::string& name, Color colour) {
    GameObject* g = world.createObject(name, parent);
    RectTransform::of(*g).stretchToParent();
    g->addComponent<Image>()->color = colour;
    return g;
}

// The main scene, one extra swiping screen and two popups made in code, and a level running.
struct BusyMenus {
    World world;
    // Both managers are borrowed from their singletons once the scene has loaded; nothing here
    // deletes them.
    game::ScreenManager* screens = nullptr;
    game::PopupManager* popups = nullptr;
    long long frame = 0;

    BusyMenus() {
        world.headless = true;
        game::DispatcherHelper::CreateInstance();
        world.scenes.loadScene("MainScene");
        // Half a second of game time (30 frames at 1/60) passes before the managers are fetched
        // and the extra screen and popups are added.
        for (int i = 0; i < 30; ++i) world.frame(1.0f / 60);
        screens = game::ScreenManager::Instance();
        popups = game::PopupManager::Instance();
        GameObject* screenRoot = world.find("Menus/Screens");
        GameObject* s = panel(world, screenRoot, "Probe", Color(0.2f, 0.3f, 0.8f));
        auto* screen = s->addComponent<game::Screen>();
        screen->id = "probe";
        // Showing and hiding get the same swipe. At 0.4 s it takes 24 frames, so it is over before
        // step() turns it round at 30.
        for (auto* t : {&screen->showTransition, &screen->hideTransition}) {
            t->animate = true;
            t->animationType = game::TransitionInfo::AnimationType::Swipe;
            t->animationDuration = 0.4f;
        }
        screens->screens.push_back(screen);
        // The screen is listed first and then put away, so the first step() has a hidden screen to
        // swipe in.
        screen->Hide(false, true);
        GameObject* popupRoot = world.find("Popups");
        for (const char* id : {"bench_a", "bench_b"}) {
            // The half-transparent black panel fills the popup root; the 800x600 box inside it is
            // what the popup animates as its container.
            GameObject* p = panel(world, popupRoot, id, Color(0, 0, 0, 0.5f));
            GameObject* box = world.createObject("Box", p);
            RectTransform::of(*box).setSizeDelta({800, 600});
            box->addComponent<Image>();
            GameObject* label = world.createObject("Label", box);
            RectTransform::of(*label).stretchToParent();
            label->addComponent<Text>()->text = "A POPUP";
            auto* popup = p->addComponent<game::Popup>();
            // 0.3 s is 18 frames, again shorter than the 30 between two turns.
            popup->animDuration = 0.3f;
            popup->animContainer = &RectTransform::of(*box);
            // The id stored here is the one step() passes to Show. Initialize() is called by hand,
            // after the duration and container are set.
            popups->popupInfos.push_back({id, popup});
            popup->Initialize();
        }
    }
    // Every half second the swipe turns round and both popups open or close.
    void step() {
        // True on frame 0 as well, so the very first step starts a transition. Opening falls on
        // frames 0, 60, 120 and closing on 30, 90, 150: a full cycle is 60 frames.
        if (frame % 30 == 0) {
            if (screens->CurrentScreenId() == "main") screens->Show("probe");
            else screens->Back();
            if (popups->activePopups.empty()) {
                popups->Show("bench_a");
                popups->Show("bench_b");
            } else {
                // Repeated until it returns false, so both popups start closing in the same step
                // instead of one each half second.
                while (popups->CloseActivePopup()) {}
            }
        }
        ++frame;
        world.frame(1.0f / 60);
    }
};

void BM_MenuTransitionFrame(benchmark::State& state) {
    BusyMenus m;
    for (auto _ : state) m.step();
    // Iterations times 1e-6 as a rate, then inverted, gives microseconds a frame: 1000 frames in
    // 0.5 s make 0.001 / 0.5 = 0.002, and its inverse is 500.
    state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MenuDrawList(benchmark::State& state) {
    BusyMenus m;
    // Ten frames are about 0.17 s, inside both the 0.4 s swipe and the 0.3 s popup animation. The
    // world is not stepped again, so each iteration builds the list for the same moment.
    for (int i = 0; i < 10; ++i) m.step();  // mid-swipe, popups opening
    UiDrawList list;
    for (auto _ : state) {
        list.build();
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["ui_items"] = static_cast<double>(list.items().size());
}

void BM_MenuFrameWithGl(benchmark::State& state, bool busy) {
    std::string why;
    // Made before the renderer, whose init() needs a GL context to build its shaders, and
    // destroyed after it, since locals go in reverse order.
    auto surface = OffscreenSurface::create({1080, 1920}, why);
    if (!surface) {
        state.SkipWithError(("no GL context: " + why).c_str());
        return;
    }
    BusyMenus m;
    GlRenderer renderer;
    if (!renderer.init()) {
        state.SkipWithError("shaders do not build");
        return;
    }
    renderer.attach(m.world);
    // The world is stepped between beginFrame and endFrame, so the time covers both the update and
    // the drawing.
    auto frame = [&] {
        renderer.beginFrame(surface->framebuffer(), 1080, 1920);
        if (busy) m.step();
        else m.world.frame(1.0f / 60);
        renderer.endFrame();
    };
    // Three untimed frames take the first-use costs. In the busy case they also start the first
    // transition, so timing begins with the menus already moving.
    for (int i = 0; i < 3; ++i) frame();
    // The highest count is kept because the number of draw calls can change as screens and popups
    // move; the last frame alone could miss the peak.
    int most = 0;
    for (auto _ : state) {
        frame();
        most = std::max(most, renderer.drawCalls());
    }
    state.counters["draw_calls_max"] = most;
    // The renderer is declared after the menus and so is destroyed first; detaching keeps the
    // world from outliving a renderer still attached to it.
    renderer.detach(m.world);
}

// Each box carries two animations, a 1 s move and a 0.5 s fade. Both loop in reverse, so they keep
// running however many iterations the benchmark takes.
struct Boxes {
    World world;
    explicit Boxes(int n) {
        world.scenes.createScene("Bench");
        GameObject* canvas = world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        for (int i = 0; i < n; ++i) {
            GameObject* g = world.createObject("Box", canvas);
            auto& rt = RectTransform::of(*g);
            rt.setSizeDelta({50, 50});
            g->addComponent<Image>();
            auto* a = game::UIAnimation::PositionX(rt, 0, 500, 1.0f);
            a->loopType = game::UIAnimation::LoopType::Reverse;
            a->Play();
            auto* f = game::UIAnimation::Alpha(*g, 1, 0, 0.5f);
            f->loopType = game::UIAnimation::LoopType::Reverse;
            f->Play();
        }
    }
};

void BM_UiAnimationsStep(benchmark::State& state) {
    Boxes b(static_cast<int>(state.range(0)));
    for (auto _ : state) b.world.frame(1.0f / 60);
    // Counts animations, not boxes: Arg(100) makes 100 boxes with two each, so 200 items a frame.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

}  // namespace

BENCHMARK(BM_MenuTransitionFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuFrameWithGl, home_screen, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuFrameWithGl, swipe_and_popups, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiAnimationsStep)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
