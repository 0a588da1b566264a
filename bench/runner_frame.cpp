// Frame cost of the runner gameplay, headless:
//   BM_LevelWithFullStack  the real game (main scene, level template 1) once the bot has gathered
//                          its stack and turned it into dresses: the frames from there on.
//   BM_LevelWithCoinsAndHud the real game from its first drag: 600 frames of level 1 while the bot
//                          gathers pieces and coins, with the pick-up texts, the progress bar and
//                          the rest of the HUD; reports the game's heap allocations a frame (goal:
//                          0) and the coins and pieces taken, and how many of the frames allocated
//                          at all (FD_ALLOC_STACKS=1 prints where: see support/CountingAllocator.h).
//                          The bot's own allocations (it reads the UI dump between frames, as a
//                          player looks at the screen) are bot_allocs_per_frame; those of the frame
//                          in which the level completes (the save document handed to the writer,
//                          the analytics lines) are completion_frame_allocs (FD_ALLOC_COMPLETION=1
//                          keeps their stacks too).
//   BM_SecondLevelWithCoinsAndHud the same 600 frames of the next level, once level 1 has been
//                          played whole: the steady state, every first use behind it.
//   BM_LevelFinishWithHud / BM_SecondLevelFinishWithHud the end of the same levels, which the
//                          600 frames do not reach: from the runner crossing the finish line
//                          (dresses flying to the judges, the catwalk, the verdict, the
//                          level-complete sound, banners and effects, the next-level button) to
//                          the bot's press for the next level, whose frame starts loading it and is
//                          not counted. Heap allocations a frame as above.
//   BM_SecondLevelWhole    all of level 2 from a second in to the press for level 3: its pattern
//                          gates (fabric pieces blending on lent materials, back on the pattern's
//                          shared one once they draw the same), coins (bursts from pools sized when
//                          the level is built) and the finish included (see below).
//   BM_StressStack         500 stacked dresses following a head that is steered every frame, and
//                          100 judges waiting ahead; with and without a camera drawing the frame
//                          (the render frame is built headless too). Target: 0.2 ms a frame.
//                          Measured once the pick-up waves of building the stack have run out,
//                          so every frame costs the same however many are timed.
#include "support/RunnerRig.h"
#include <benchmark/benchmark.h>

#include <optional>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/HeadlessSession.h"
#include "game/core/LevelScreen.h"
#include "game/foundation/EventManager.h"
#include "game/runner/CollectedObjectsParent.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/FinishController.h"
#include "game/runner/GirlController.h"
#include "game/runner/InputManager.h"
#include "game/runner/RootController.h"
#include "support/CountingAllocator.h"

namespace {

constexpr double kFrame = 1.0 / 60;
// Where the stress level's judges wait: beyond what the stack reaches in any run of the benchmark
// (10 units a second: over an hour and a half of frames), so the stack keeps its length.
constexpr float kJudgesAt = 60000.0f;

void quietLog() { engine::Log::setMinimumStderrLevel(engine::LogLevel::Error); }

std::string freshDataDir() {
    auto dir = std::filesystem::temp_directory_path() / "fd_bench_runner";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_LevelWithFullStack(benchmark::State& state) {
    quietLog();
    engine::App::setPersistentDataPath(freshDataDir());
    game::HeadlessSession session;
    if (!session.loadMainScene()) {
        state.SkipWithError("no main scene");
        return;
    }
    game::AutoplayBot bot(session);
    // Play until every piece of the stack has passed the second clothing gate.
    for (int guard = 0; guard < 60 * 60; ++guard) {
        bot.step();
        game::RootController* r = session.runner();
        if (r && r->dresscount >= 15) break;
    }
    game::RootController* runner = session.runner();
    if (!runner || runner->dresscount < 15) {
        state.SkipWithError("the stack never filled");
        return;
    }
    int stack = runner->CollectiblesParent->childCount() - 1;
    for (auto _ : state) bot.step();
    state.counters["stack"] = stack;
    state.counters["dresses"] = runner->dresscount;
}
BENCHMARK(BM_LevelWithFullStack)->Iterations(240)->Unit(benchmark::kMicrosecond);

// Plays the main scene with the bot: `warmLevels` whole levels, then the next level until
// `reached(runner, secondsSinceItsStart)` holds. Answers that level's runner (none: never reached).
template <class Reached>
game::RootController* playUntil(game::HeadlessSession& session, game::AutoplayBot& bot, int warmLevels, Reached reached) {
    if (warmLevels > 0) bot.play(warmLevels);
    const game::RootController* played = warmLevels > 0 ? session.runner() : nullptr;
    double startedAt = -1;
    for (int guard = 0; guard < 60 * 240; ++guard) {
        bot.step();
        game::RootController* r = session.runner();
        if (!r || r == played || !r->gameStarted) continue;
        if (startedAt < 0) startedAt = session.gameTime();
        if (reached(*r, session.gameTime() - startedAt)) return r;
    }
    return nullptr;
}

// Heap allocations of the timed frames: the game's own, made on the main thread inside the
// world's frame (goal: 0), and the bot's, which reads the UI dump between frames as a player looks
// at the screen (the bot's, not the game's). The frame in which the level completes is counted
// apart: it hands the save document to the writer and writes the analytics lines, one event's work
// rather than a frame's. Frames that allocated count the game's allocations only.
struct FrameAllocations {
    long long game = 0, bots = 0, completion = 0, frames = 0, allocating = 0;
    static inline std::thread::id mainThread;

    FrameAllocations() {
        mainThread = std::this_thread::get_id();
        g_inGameFrame = [] {
            return std::this_thread::get_id() == mainThread && engine::World::exists() && engine::World::current().inFrame();
        };
    }
    ~FrameAllocations() { g_inGameFrame = nullptr; }

    // One bot step with its frame; counted unless `counted` answers false once it has run (the
    // stacks kept meanwhile are then dropped too).
    template <class Counted>
    void step(game::AutoplayBot& bot, game::HeadlessSession& session, Counted counted) {
        const long long all = g_allocations.load(), own = g_gameAllocations.load();
        const int stacksBefore = AllocationStacks::count;
        const bool endedBefore = levelEnded(session);
        AllocationStacks::record(true);
        bot.step();
        AllocationStacks::record(false);
        if (!counted()) {
            AllocationStacks::count = stacksBefore;
            return;
        }
        const long long ownNow = g_gameAllocations.load() - own;
        bots += g_allocations.load() - all - ownNow;
        ++frames;
        if (!endedBefore && levelEnded(session)) {
            completion += ownNow;
            if (!std::getenv("FD_ALLOC_COMPLETION")) AllocationStacks::count = stacksBefore;
            return;
        }
        game += ownNow;
        allocating += ownNow != 0;
    }
    void step(game::AutoplayBot& b, game::HeadlessSession& session) {
        step(b, session, [] { return true; });
    }

    void report(benchmark::State& state) const {
        const double n = frames ? static_cast<double>(frames) : 1.0;
        state.counters["allocs_per_frame"] = static_cast<double>(game) / n;
        // Frames that allocated at all: the rest ran without touching the heap.
        state.counters["allocating_frames"] = static_cast<double>(allocating);
        state.counters["completion_frame_allocs"] = static_cast<double>(completion);
        state.counters["bot_allocs_per_frame"] = static_cast<double>(bots) / n;
    }

private:
    static bool levelEnded(game::HeadlessSession& session) {
        engine::GameObject* level = session.level();
        game::LevelScreen* screen = level ? level->getComponent<game::LevelScreen>() : nullptr;
        return screen && screen->isEnded;
    }
};

// The real main scene in a fresh data folder, played by the bot up to a moment of a level.
struct BotRun {
    struct FreshDataFolder {
        FreshDataFolder() {
            quietLog();
            engine::App::setPersistentDataPath(freshDataDir());
        }
    } folder;  // before the session, which reads the folder as it starts
    game::HeadlessSession session;
    std::optional<game::AutoplayBot> bot;

    // Plays `warmLevels` whole levels, then the next one until `reached` (see playUntil). Answers
    // that level's runner; none, with `never` (or the missing scene) as the benchmark's error.
    template <class Reached>
    game::RootController* playTo(benchmark::State& state, int warmLevels, Reached reached, const char* never) {
        if (!session.loadMainScene()) {
            state.SkipWithError("no main scene");
            return nullptr;
        }
        bot.emplace(session);
        game::RootController* runner = playUntil(session, *bot, warmLevels, reached);
        if (!runner) state.SkipWithError(never);
        return runner;
    }
};

// 600 frames of a level from the moment its runner has run for a second; with `warmLevels` whole
// levels played before (every pool, cache and routine size has met its first use: the steady
// state of a session).
void levelWithCoinsAndHud(benchmark::State& state, int warmLevels) {
    BotRun run;
    game::RootController* runner = run.playTo(
        state, warmLevels, [](const game::RootController&, double seconds) { return seconds > 1.0; }, "the runner never started");
    if (!runner) return;
    game::HeadlessSession& session = run.session;
    game::AutoplayBot& bot = *run.bot;
    const int stackBefore = runner->CollectiblesParent->childCount();
    FrameAllocations allocations;
    for (auto _ : state) allocations.step(bot, session);
    AllocationStacks::print();
    game::LevelScreen* level = session.level() ? session.level()->getComponent<game::LevelScreen>() : nullptr;
    allocations.report(state);
    state.counters["coins"] = level ? level->coinsEarned : 0;
    state.counters["pieces"] = runner->CollectiblesParent ? runner->CollectiblesParent->childCount() - stackBefore : 0;
}

void BM_LevelWithCoinsAndHud(benchmark::State& state) { levelWithCoinsAndHud(state, 0); }
BENCHMARK(BM_LevelWithCoinsAndHud)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_SecondLevelWithCoinsAndHud(benchmark::State& state) { levelWithCoinsAndHud(state, 1); }
BENCHMARK(BM_SecondLevelWithCoinsAndHud)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The end of a level: every frame from the runner crossing the finish line until the bot presses
// for the next level (one iteration; the counters are per frame).
void levelFinishWithHud(benchmark::State& state, int warmLevels) {
    BotRun run;
    game::RootController* runner = run.playTo(
        state, warmLevels, [](const game::RootController& r, double) { return r.finishTrigger; }, "the runner never reached the finish");
    if (!runner) return;
    game::AutoplayBot& bot = *run.bot;
    FrameAllocations allocations;
    bool completed = false;
    for (auto _ : state) {
        // The frame of the press starts loading the next level: not counted.
        for (int guard = 0; guard < 60 * 30 && !completed; ++guard)
            allocations.step(bot, run.session, [&] { return !(completed = bot.pressedNext()); });
    }
    AllocationStacks::print();
    if (!completed) state.SkipWithError("the bot never pressed for the next level");
    state.counters["frames"] = static_cast<double>(allocations.frames);
    allocations.report(state);
    state.counters["judges"] = runner->GirlCount;
}

void BM_LevelFinishWithHud(benchmark::State& state) { levelFinishWithHud(state, 0); }
BENCHMARK(BM_LevelFinishWithHud)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SecondLevelFinishWithHud(benchmark::State& state) { levelFinishWithHud(state, 1); }
BENCHMARK(BM_SecondLevelFinishWithHud)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole of level 2 (level 1 played before): every frame from a second after its runner sets
// off until the bot presses for level 3, so the window holds the pattern gates, the clothing
// gates, the obstacles and the finish (dresses flying, the verdict, banners, effects). Heap
// allocations a frame (goal: 0), the frames that allocated, and the pattern changes the stack
// went through in the window (the gates it holds).
void BM_SecondLevelWhole(benchmark::State& state) {
    BotRun run;
    game::RootController* runner = run.playTo(
        state, 1, [](const game::RootController&, double seconds) { return seconds > 1.0; }, "the runner never started");
    if (!runner) return;
    game::AutoplayBot& bot = *run.bot;
    FrameAllocations allocations;
    int patternChanges = 0;
    std::string lastPattern;
    bool completed = false;
    auto headPattern = [&]() -> std::string {
        engine::GameObject* stack = runner->CollectiblesParent.get();
        for (int i = 0; stack && i < stack->childCount(); ++i)
            if (auto* item = stack->child(i)->getComponent<game::CollectibleBehaviour>(); item && !item->firstChild) return item->patternName;
        return lastPattern;
    };
    lastPattern = headPattern();
    for (auto _ : state) {
        for (int guard = 0; guard < 60 * 240 && !completed; ++guard) {
            // The frame of the press starts loading the next level: not counted.
            allocations.step(bot, run.session, [&] { return !(completed = bot.pressedNext()); });
            if (!completed && runner->CollectiblesParent) {
                const std::string now = headPattern();
                if (now != lastPattern) {
                    ++patternChanges;
                    lastPattern = now;
                }
            }
        }
    }
    AllocationStacks::print();
    if (!completed) state.SkipWithError("the bot never pressed for the next level");
    state.counters["frames"] = static_cast<double>(allocations.frames);
    allocations.report(state);
    state.counters["pattern_changes"] = patternChanges;
    state.counters["judges"] = runner->GirlCount;
}
BENCHMARK(BM_SecondLevelWhole)->Iterations(1)->Unit(benchmark::kMillisecond);

// A world with the event bus, the input receiver and a runner carrying `pieces` stacked dresses,
// `judges` judges far ahead.
struct Stress {
    engine::World world;
    game::RootController* runner = nullptr;
    game::InputManager* input = nullptr;

    Stress(int pieces, int judges, bool camera) {
        world.scenes.createScene("Stress");
        world.createObject("EventManager")->addComponent<game::EventManager>();
        input = world.createObject("Input")->addComponent<game::InputManager>();
        auto [level, runnerObject, stack, head, headItem] = bench::buildRunnerRig(world);
        runner = runnerObject->addComponent<game::RootController>();
        runner->rootObject = head;
        runner->forwardSpeed = 10;
        engine::GameObject* girls = world.createObject("Judges", level);
        auto* finish = world.createObject("Finish", level)->addComponent<game::FinishController>();
        finish->collectibleParent = stack;
        finish->GirlsParent = girls;
        finish->rootController = runner;
        if (camera) {
            engine::GameObject* cam = world.createObject("Main Camera", runnerObject);
            cam->tag = "MainCamera";
            cam->transform().setLocalPosition({0, 12, -12});
            cam->transform().setLocalEulerAngles({30, 0, 0});
            cam->addComponent<engine::Camera>()->farClipPlane = 2000;
        }
        engine::GameObject* judgeTemplate = engine::ContentLoader::loadTemplate("runner/judge");
        for (int k = 0; k < judges && judgeTemplate; ++k) {
            engine::GameObject* j = world.instantiate(*judgeTemplate, girls);
            j->transform().setPosition({k % 2 ? 1.45f : -1.45f, 0, kJudgesAt + 3 * (k / 2)});
            j->getComponent<game::GirlController>()->rootController = runner;
        }
        level->setActive(true);
        engine::GameObject* pieceTemplate = engine::ContentLoader::loadTemplate("runner/fabric");
        for (int i = 0; i < pieces && pieceTemplate; ++i) {
            engine::GameObject* p = world.instantiate(*pieceTemplate, level);
            auto* item = p->getComponent<game::CollectibleBehaviour>();
            item->rootController = runner;
            item->collectiblesParent = stack;
            item->objectIndex = 0;
            item->onContact(*stack->child(stack->childCount() - 1));
            // Through two clothing gates: a dress, counted.
            engine::GameObject* gate = world.createObject("Gate");
            gate->tag = "Transformer";
            for (int g = 0; g < 2; ++g) {
                item->changeable = true;
                item->onContact(*gate);
            }
            engine::destroy(gate);
        }
        runner->StartGame();
        input->_isDrag = true;
        // The stack settles in its gaps, and the pick-up waves of its joins run out: one
        // controller every 0.03 s, two frames at 60 Hz, over a stack of `pieces` and the head.
        const long long settle = std::max(120LL, 2LL * (pieces + 2) + 60);
        for (long long n = 0; n < settle; ++n) frame(n);
    }
    // One frame with a drag event that changes every frame: the whole stack follows the head.
    void frame(long long n) {
        input->dragBy({static_cast<float>(n % 40 < 20 ? 12 + n % 7 : -12 - n % 7), 0});
        world.frame(kFrame);
    }
};

void BM_StressStack(benchmark::State& state) {
    quietLog();
    Stress s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    long long n = 0;
    for (auto _ : state) s.frame(n++);
    state.counters["stacked"] = static_cast<double>(s.runner->CollectiblesParent->childCount() - 1);
    state.counters["dresses"] = s.runner->dresscount;
}
BENCHMARK(BM_StressStack)
    ->ArgNames({"pieces", "judges", "camera"})
    ->Args({500, 100, 0})
    ->Args({500, 100, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
