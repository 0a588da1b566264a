#pragma once
// What a headless run draws: nothing, unless --screenshot or --stats ask for real frames; then
// an offscreen GL context of the headless screen size takes them. A screenshot alone draws only
// the frame it captures: the game runs the same whether a frame is drawn or not, so the frames
// before it are run without building or rasterising them. --stats draws every frame (it reports
// the drawing).
#include <memory>

#include "app/FramePresenter.h"
#include "app/Options.h"
#include "engine/window/FrameStats.h"
#include "engine/window/OffscreenSurface.h"

class HeadlessDrawing {
public:
    // Answers the exit code to stop with (3: no offscreen context for a screenshot), or 0.
    int open(engine::World& world, const Options& options);
    // One frame of the world; answers false when the run should end (the screenshot is written).
    bool frame(engine::World& world, float dt);
    // After the last frame: prints --stats and answers the exit code.
    int finish(const engine::World& world);
    // The last frame the run must reach.
    long long lastFrame(long long limit) const;

private:
    Options options_;
    std::unique_ptr<engine::OffscreenSurface> surface_;
    std::unique_ptr<FramePresenter> presenter_;
    engine::FrameStats cpuOnly_;
    bool drawsEveryFrame_ = false;
};
