/*
 * Runs and times world frames between the renderer's beginFrame() and endFrame(), and ends the run
 * once the requested picture is captured. A successful init() must come before frame(), as it
 * prepares the renderer and attaches it to the world. The destructor detaches it again, so the
 * world has to outlive the presenter.
 */
#include "app/FramePresenter.h"

#include <cstdio>

#include "engine/time/World.h"
#include "engine/window/Screenshot.h"

using Clock = std::chrono::steady_clock;

FramePresenter::FramePresenter(engine::RenderSurface& surface, Settings settings)
    : surface_(surface), settings_(std::move(settings)) {}

FramePresenter::~FramePresenter() {
    if (world_) renderer_.detach(*world_);
}

bool FramePresenter::init(engine::World& world) {
    if (!renderer_.init()) return false;
    world_ = &world;
    renderer_.attach(world);
    return true;
}

bool FramePresenter::frame(engine::World& world, float dt) {
    engine::PixelSize size = surface_.drawableSize();
    Clock::time_point start = Clock::now();
    renderer_.beginFrame(surface_.framebuffer(), size.width, size.height);
    world.frame(dt);
    renderer_.endFrame();
    // Covers the game update and the drawing, but not the caller's present().
    double cpuMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    if (settings_.stats) {
        // total_ grows over the whole run for finish(), while second_ starts again after each
        // printed line.
        total_.add(cpuMs, renderer_.drawMs(), renderer_.drawCalls(), renderer_.triangles());
        second_.add(cpuMs, renderer_.drawMs(), renderer_.drawCalls(), renderer_.triangles());
        if (settings_.printEverySecond && Clock::now() - secondStart_ >= std::chrono::seconds(1)) {
            std::printf("%s\n", second_.summary("stats").c_str());
            std::fflush(stdout);
            second_.reset();
            secondStart_ = Clock::now();
        }
    }
    // With >= the picture is still taken when the count is already past the requested frame.
    if (!settings_.screenshot.empty() && world.time.frameCount >= settings_.screenshotFrame) {
        engine::Bitmap image = engine::Screenshot::capture(surface_);
        failed_ = !engine::Screenshot::writePng(settings_.screenshot, image);
        return false;
    }
    return true;
}

void FramePresenter::finish() {
    if (!settings_.stats || total_.frames() == 0) return;
    std::printf("%s\n", total_.summary("stats total").c_str());
    std::fflush(stdout);
}
