#pragma once
// Where frames go. The null backend (headless runs, tests) keeps them; the OpenGL ES backend
// draws them into the window. A backend is owned by the RenderSystem and called once per world
// frame, on the main thread, after the late updates.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // Draws one frame; `frame` and everything it points at stay valid only during the call.
    virtual void draw(const RenderFrame& frame) = 0;
    // The pixels of the last drawn frame (RGBA8, rows bottom to top); false when the backend
    // keeps no picture.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) { return false; }
};

}  // namespace engine
