#pragma once
// The render system's backend in a GL run: hands each frame to the GlRenderer that made it.
#include "engine/render/RenderBackend.h"

namespace engine {

class GlRenderer;

class GlRenderBackend : public RenderBackend {
public:
    explicit GlRenderBackend(GlRenderer& renderer) : renderer_(renderer) {}
    const char* name() const override { return "gles3"; }
    void draw(const RenderFrame& frame) override;
    void undrawnFrame() override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

private:
    GlRenderer& renderer_;
};

}  // namespace engine
