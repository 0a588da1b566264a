// Cost of the UI's per-frame work on a menu-sized tree: syncing layout rectangles, building the
// draw list, and hit-testing a press, for trees of 100 to 1600 elements (a grid of buttons with
// labels inside a scroll view).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

// Builds the whole tree and runs one frame in the constructor, so the benchmarks start from a menu
// that has already been through a frame. Each button brings two objects, itself and its label: 100
// buttons make 200, plus the canvas, view and content.
struct Menu {
    World world;
    Canvas* canvas = nullptr;
    explicit Menu(int buttons) {
        world.scenes.createScene("Bench");
        canvas = world.createObject("Canvas")->addComponent<Canvas>();
        GameObject* view = world.createObject("View", canvas->gameObject());
        RectTransform::of(*view).stretchToParent();
        view->addComponent<Image>();
        view->addComponent<RectMask>();
        GameObject* content = world.createObject("Content", view);
        auto& crt = RectTransform::of(*content);
        // Anchored across the view's top edge with the pivot at its own top, the content keeps its
        // top in place as rows add height.
        crt.setAnchors({0, 1}, {1, 1});
        crt.setPivot({0.5f, 1});
        auto* grid = content->addComponent<GridLayoutGroup>();
        grid->cellSize = {250, 120};
        grid->spacing = {10, 10};
        grid->fitHeight = true;
        for (int i = 0; i < buttons; ++i) {
            GameObject* b = world.createObject("Button", content);
            b->addComponent<Image>()->sprite = Sprite::roundedRect(64, 64, 16);
            b->getComponent<Image>()->type = Image::Type::Sliced;
            b->addComponent<Button>();
            GameObject* label = world.createObject("Label", b);
            RectTransform::of(*label).stretchToParent();
            auto* t = label->addComponent<Text>();
            t->setText("Item <color=#FFCC00FF>" + std::to_string(i) + "</color>");
            // Only the label opts out of hit-testing; the button's image beneath it stays a
            // target.
            t->raycastTarget = false;
        }
        auto* scroll = view->addComponent<ScrollRect>();
        scroll->content = &crt;
        world.frame(1.0f / 60);
    }
};

void BM_LayoutSync(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    auto& ui = m.world.system<UiSystem>();
    for (auto _ : state) ui.refresh();
    // Two elements a button, the button and its label: 100 buttons count as 200 items a pass.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void BM_DrawListBuild(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    // One list serves all iterations, so storage it keeps between builds would be reused, as in a
    // running game.
    UiDrawList list;
    for (auto _ : state) {
        list.build();
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = static_cast<double>(list.items().size());
}

void BM_Raycast(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    auto& es = EventSystem::current();
    for (auto _ : state) benchmark::DoNotOptimize(es.raycast({540, 1800}));
}

void BM_FrameWithDrag(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    UiDrawList list;
    float y = 600;
    // The pointer goes down once, before timing, and is never released, so every later move
    // belongs to the same held press.
    m.world.input.queuePointer(PointerEvent::Kind::Down, {540, y});
    m.world.frame(1.0f / 60);
    for (auto _ : state) {
        // Climbs 7 a frame from 600 to 1503, the first value above 1500, then jumps back to 600: a
        // cycle of 130 frames, in which the position differs every time.
        y = y > 1500 ? 600 : y + 7;
        m.world.input.queuePointer(PointerEvent::Kind::Move, {540, y});
        m.world.frame(1.0f / 60);
        list.build();
    }
}

}  // namespace

// Between the two ends the library takes powers of the multiplier, not multiples of 100: the sizes
// run are 100, 256, 1024 and 1600 buttons.
BENCHMARK(BM_LayoutSync)->RangeMultiplier(4)->Range(100, 1600);
BENCHMARK(BM_DrawListBuild)->RangeMultiplier(4)->Range(100, 1600);
BENCHMARK(BM_Raycast)->RangeMultiplier(4)->Range(100, 1600);
BENCHMARK(BM_FrameWithDrag)->RangeMultiplier(4)->Range(100, 1600);
BENCHMARK_MAIN();
