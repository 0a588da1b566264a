#pragma once
// A backend that draws nothing (headless runs, tests): it counts frames and what they held. The
// frame itself stays inspectable through RenderSystem::lastFrame().
#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    void draw(const RenderFrame& frame) override {
        ++framesDrawn_;
        lastItemCount_ = frame.items.size();
        lastLineCount_ = frame.lines.size();
    }
    long long framesDrawn() const { return framesDrawn_; }
    size_t lastItemCount() const { return lastItemCount_; }
    size_t lastLineCount() const { return lastLineCount_; }

private:
    long long framesDrawn_ = 0;
    size_t lastItemCount_ = 0;
    size_t lastLineCount_ = 0;
};

}  // namespace engine
