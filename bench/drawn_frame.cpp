// Drawn frames of the real game with OpenGL ES offscreen (1080x1920, Mesa): the main scene in a
// fresh data folder (the first-start questions answered), every frame drawn as a window draws it.
//   BM_DrawnHomeFrame   the home screen over level 1, once its side menu has slid in.
//   BM_DrawnLevelFrame  600 frames of level 2 while the bot plays it (level 1 played whole before,
//                       so every first use is behind it): gameplay, HUD, texts, the 3D scene.
//   BM_DrawnShopFrame   the shop open over the level (tapped open as a player does).
// Reported: heap allocations a drawn frame made by the game and the engine (goal: 0 in the steady
// state; FD_ALLOC_STACKS=1 prints where, see support/CountingAllocator.h), how many frames
// allocated at all, and the draw calls of the last frame. Mesa's own allocations are C mallocs,
// which operator new does not see: `mesa_allocs_per_frame` counts the C allocations of the same
// frames that did not come through operator new (the driver's, apart from the game's).
#include <benchmark/benchmark.h>
#include <atomic>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/window/OffscreenSurface.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/HeadlessSession.h"
#include "game/runner/RootController.h"
#include "support/CountingAllocator.h"

namespace {

std::string freshDataDir() {
    auto dir = std::filesystem::temp_directory_path() / "fd_bench_drawn";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Consent answered, so no first-start question covers the screens measured.
    std::ofstream(dir / "save.json") << R"({"mobile_ads_manager":{"ads_removed":false,"consent_status":1}})";
    return dir.string();
}

}  // namespace

// Every C allocation of the process (operator new's included) goes through these, so Mesa's own
// can be told apart: C allocations minus operator new's.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
namespace {
std::atomic<long long> g_cAllocations{0};
}  // namespace
extern "C" void* malloc(size_t n) {
    ++g_cAllocations;
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
    ++g_cAllocations;
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
    ++g_cAllocations;
    return __libc_realloc(p, n);
}

namespace {

struct DrawnGame {
    struct FreshDataFolder {
        FreshDataFolder() {
            engine::Log::setMinimumStderrLevel(engine::LogLevel::Error);
            engine::App::setPersistentDataPath(freshDataDir());
        }
    } folder;  // before the session, which reads the folder as it starts
    std::unique_ptr<engine::OffscreenSurface> surface;
    engine::GlRenderer renderer;
    game::HeadlessSession session;
    std::optional<game::AutoplayBot> bot;
    bool ready = false;

    explicit DrawnGame(benchmark::State& state) {
        std::string why;
        surface = engine::OffscreenSurface::create({1080, 1920}, why);
        if (!surface) {
            state.SkipWithError(("no GL context: " + why).c_str());
            return;
        }
        if (!renderer.init()) {
            state.SkipWithError("shaders do not build");
            return;
        }
        if (!session.loadMainScene()) {
            state.SkipWithError("no main scene");
            return;
        }
        renderer.attach(session.world());
        // A headless session builds no frames; a window builds and draws every one.
        session.world().system<engine::RenderSystem>().setBuildingFrames(true);
        bot.emplace(session);
        ready = true;
    }
    ~DrawnGame() {
        if (ready) renderer.detach(session.world());
    }
    // One frame, drawn: the bot's when it plays, else the session's own.
    void frame(bool byBot) {
        renderer.beginFrame(surface->framebuffer(), 1080, 1920);
        if (byBot) bot->step();
        else session.frame();
        renderer.endFrame();
    }
};

// Measures `frame` over the benchmark's iterations.
template <class Frame> void measure(benchmark::State& state, DrawnGame& g, Frame&& frame) {
    long long allocations = 0, frames = 0, allocating = 0, cAllocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        const long long cBefore = g_cAllocations.load();
        AllocationStacks::record(true);
        frame();
        AllocationStacks::record(false);
        allocations += g_allocations.load() - before;
        allocating += g_allocations.load() != before;
        cAllocations += g_cAllocations.load() - cBefore;
        ++frames;
    }
    AllocationStacks::print();
    const double n = frames ? static_cast<double>(frames) : 1;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["allocating_frames"] = static_cast<double>(allocating);
    // C allocations that did not come through operator new: the GL driver's (and libc's).
    state.counters["mesa_allocs_per_frame"] = static_cast<double>(cAllocations - allocations) / n;
    state.counters["draw_calls"] = g.renderer.drawCalls();
}

void BM_DrawnHomeFrame(benchmark::State& state) {
    DrawnGame g(state);
    if (!g.ready) return;
    for (int i = 0; i < 180; ++i) g.frame(false);  // the side menu in, the first glyphs rasterised
    measure(state, g, [&] { g.frame(false); });
}
BENCHMARK(BM_DrawnHomeFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_DrawnLevelFrame(benchmark::State& state) {
    DrawnGame g(state);
    if (!g.ready) return;
    g.bot->play(1);
    const game::RootController* played = g.session.runner();
    // From a second after the runner of level 2 sets off.
    for (int guard = 0; guard < 60 * 60; ++guard) {
        g.frame(true);
        const game::RootController* r = g.session.runner();
        if (r && r != played && r->gameStarted) {
            for (int i = 0; i < 60; ++i) g.frame(true);
            break;
        }
    }
    measure(state, g, [&] { g.frame(true); });
}
BENCHMARK(BM_DrawnLevelFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_DrawnShopFrame(benchmark::State& state) {
    DrawnGame g(state);
    if (!g.ready) return;
    for (int i = 0; i < 60; ++i) g.frame(false);
    const engine::Vec2 shopEntry(120, 1480);  // the home screen's SHOP entry (see --dump-ui)
    g.session.pointerDown(shopEntry);
    g.frame(false);
    g.frame(false);
    g.session.pointerUp(shopEntry);
    for (int i = 0; i < 120; ++i) g.frame(false);  // slid up, the tiles drawn once
    measure(state, g, [&] { g.frame(false); });
}
BENCHMARK(BM_DrawnShopFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
