/*
 * Runs headless frames in one of three ways: through a FramePresenter on an offscreen surface, as
 * a bare world.frame(), or as a bare frame timed for --stats. open() picks the way from the
 * options and from whether a GL context could be made, so it must come first. frame() and finish()
 * then follow that choice by looking at presenter_ and the stored options.
 */
#include "app/HeadlessDrawing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/World.h"

int HeadlessDrawing::open(engine::World& world, const Options& o) {
    options_ = o;
    if (o.screenshot.empty() && !o.stats) {
        world.system<engine::RenderSystem>().setBuildingFrames(false);  // nothing to show or capture
        return 0;
    }
    std::string why;
    surface_ = engine::OffscreenSurface::create(
        {static_cast<int>(world.input.screenSize.x), static_cast<int>(world.input.screenSize.y)}, why);
    if (surface_) {
        drawsEveryFrame_ = o.stats;
        // Until the frame before the screenshot nothing is drawn, so nothing is built either.
        world.system<engine::RenderSystem>().setBuildingFrames(drawsEveryFrame_ || o.screenshotFrame <= 1);
        presenter_ = std::make_unique<FramePresenter>(*surface_, FramePresenter::Settings{o.screenshot, o.screenshotFrame, o.stats, false});
        return presenter_->init(world) ? 0 : 1;
    }
    if (!o.screenshot.empty()) {
        engine::Log::error("No offscreen GL context for --screenshot: " + why);
        return 3;
    }
    // presenter_ stays null here, so frame() times the bare world frames into cpuOnly_ instead.
    engine::Log::warning("No offscreen GL context, --stats counts no draw calls: " + why);
    return 0;
}

// With --screenshot-frame 700 and a limit of 600, the run goes on to 700. If --frames 600 was
// given it stops at 600, and finish() reports the missing picture.
long long HeadlessDrawing::lastFrame(long long limit) const {
    // Without --frames the run lasts until the screenshot is taken.
    if (!options_.screenshot.empty() && options_.frames <= 0) return std::max(limit, options_.screenshotFrame);
    return limit;
}

bool HeadlessDrawing::frame(engine::World& world, float dt) {
    // frameCount holds the frames already run, so +1 is the one about to run. For screenshot frame
    // 5, frames 1 to 4 take this branch, and building is switched on after frame 4, in time for
    // frame 5.
    if (presenter_ && !drawsEveryFrame_ && world.time.frameCount + 1 < options_.screenshotFrame) {
        world.frame(dt);
        if (world.time.frameCount + 1 == options_.screenshotFrame) world.system<engine::RenderSystem>().setBuildingFrames(true);
        return true;
    }
    if (presenter_) {
        const bool more = presenter_->frame(world, dt);
        surface_->present();
        return more;
    }
    if (!options_.stats) {
        world.frame(dt);
        return true;
    }
    auto start = std::chrono::steady_clock::now();
    world.frame(dt);
    cpuOnly_.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), 0, 0, 0);
    return true;
}

int HeadlessDrawing::finish(const engine::World& world) {
    if (presenter_) {
        presenter_->finish();
        if (presenter_->failed()) return 1;
    } else if (options_.stats) {
        std::printf("%s\n", cpuOnly_.summary("stats total").c_str());
    }
    if (presenter_ && !options_.screenshot.empty() && world.time.frameCount < options_.screenshotFrame) {
        engine::Log::error("The run ended before frame " + std::to_string(options_.screenshotFrame) + "; no screenshot");
        return 1;
    }
    return 0;
}
