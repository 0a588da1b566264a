#include "app/WindowedRun.h"

#include <cstdio>

#include "app/FramePresenter.h"
#include "app/GameStart.h"
#include "app/SessionRecorder.h"
#include "app/Snapshots.h"
#include "app/UiOptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/window/EventPump.h"
#include "engine/window/FramePacer.h"
#include "engine/window/PortraitSurface.h"
#include "engine/window/Window.h"

int runWindowed(const Options& o) {
    engine::WindowSettings ws;
    if (!ws.parseSize(o.window)) {
        engine::Log::error("--window expects WxH, like 540x960");
        return 2;
    }
    ws.fullscreen = o.fullscreen;
    ws.iconPath = engine::App::contentDir() + "/ui/sprites/icon.png";
    engine::App::setHeadless(false);
    engine::World world;
    world.headless = false;
    engine::Random::seed(o.seed);
    // A recorded session pins the wall clock to its start time and plays on the fixed time step of
    // a headless run, so that the recording plays again frame for frame.
    SessionRecorder recorder;
    const std::string utc = o.record.empty() ? o.utc : SessionRecorder::startTime(o.utc);
    if (!utc.empty()) engine::Clock::startAt(utc);
    if (!o.record.empty() && !recorder.open(o.record, o.seed, utc)) {
        engine::Log::error("--record: cannot write " + o.record);
        return 2;
    }
    Snapshots snapshots;
    if (std::string why; !o.snapshotDir.empty() && !snapshots.arm(o.snapshotDir, why)) {
        engine::Log::error(why);
        return 2;
    }

    auto window = engine::Window::open(ws);
    if (!window) {
        engine::Log::error("No window could be opened; try --headless");
        return 1;
    }
    engine::PortraitSurface surface(*window);  // a landscape window shows the game in a column
    surface.update();
    FramePresenter presenter(surface, {o.screenshot, o.screenshotFrame, o.stats, true});
    if (!presenter.init(world)) return 1;
    // Sound in a window; without a device the game stays silent (the audio system says so).
    world.system<engine::AudioSystem>().useDevice();
    if (int rc = UiOptions::apply(o, world.input)) return rc;
    // A script drives a window too (screenshots of menus mid-transition); the player's input adds to it.
    engine::InputScript script;
    if (std::string error; !o.input.empty() && !script.load(o.input, error)) {
        engine::Log::error(error);
        return 2;
    }
    engine::EventPump pump(window.get());
    pump.updateSizes(world);
    engine::FramePacer pacer;
    pacer.configure(window->vsync(), window->refreshRate());

    if (!startGame(world, o.scene)) return 1;
    while (!world.quitRequested() && !world.scenes.loadFailed()) {
        if (engine::App::stopRequested()) break;  // a stop signal: quit, saved, as the window's close does
        pump.poll(world);
        if (world.quitRequested()) break;
        if (pump.hidden()) {
            // Nothing is shown while minimised or in the background: sleep on the event queue.
            pump.wait(world, 100);
            pacer.resume();
            continue;
        }
        script.feed(world.time.frameCount + 1, world.input);
        recorder.capture(world.time.frameCount + 1, world.input);
        float dt = pacer.beginFrame(world.time.targetFrameRate);
        surface.update();
        if (recorder.isOpen()) dt = 1.0f / 60.0f;
        bool more = presenter.frame(world, dt);
        if (!more) break;
        snapshots.take(world, surface);
        surface.present();
        pacer.endFrame(world.time.targetFrameRate);
    }
    int dumped = UiOptions::finish(o, world);
    world.applicationQuit();
    const bool recorded = recorder.close(world.time.frameCount);
    presenter.finish();
    if (presenter.failed() || world.scenes.loadFailed()) return 1;
    if (!recorded) {
        std::fprintf(stderr, "fabricdash: --record: %s could not be written whole (see the log)\n", o.record.c_str());
        return 7;
    }
    return dumped;
}
