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
    // A frame nobody builds or draws (frame building is off). A backend that carries state from
    // frame to frame (the glyphs its texts have put in an atlas) brings it where drawing this
    // frame would have, so a later drawn frame looks the same as in a run that drew every frame.
    virtual void undrawnFrame() {}
    // The pixels of the last drawn frame (RGBA8, rows bottom to top); false when the backend
    // keeps no picture.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) { return false; }
};

}  // namespace engine
