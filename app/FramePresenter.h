#pragma once
// Draws each frame of a run into a surface (window or offscreen), keeps the --stats figures and
// writes the --screenshot frame.
#include <chrono>
#include <string>

#include "engine/render/gl/GlRenderer.h"
#include "engine/window/FrameStats.h"
#include "engine/window/RenderSurface.h"

namespace engine {
class World;
}

class FramePresenter {
public:
    struct Settings {
        std::string screenshot;        // empty: none
        long long screenshotFrame = 1;
        bool stats = false;
        bool printEverySecond = false;  // windowed runs: a stats line each second
    };

    FramePresenter(engine::RenderSurface& surface, Settings settings);
    ~FramePresenter();
    // Compiles the renderer's shaders and makes it the world's render backend. Answers false
    // when it cannot draw.
    bool init(engine::World& world);
    // One frame of the world, drawn. Answers false when the run should end (screenshot written,
    // or it could not be written: then `failed()` is true).
    bool frame(engine::World& world, float dt);
    bool failed() const { return failed_; }
    // Prints the stats summary (with --stats).
    void finish();
    engine::GlRenderer& renderer() { return renderer_; }

private:
    engine::RenderSurface& surface_;
    Settings settings_;
    engine::GlRenderer renderer_;
    engine::FrameStats total_, second_;
    std::chrono::steady_clock::time_point secondStart_ = std::chrono::steady_clock::now();
    bool failed_ = false;
    engine::World* world_ = nullptr;
};
