#pragma once
// Reads a finished frame back from GL and writes it as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/window/RenderSurface.h"

namespace engine {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class Screenshot {
public:
    // The pixels of the surface's framebuffer as drawn so far (call before present()).
    static Bitmap capture(const RenderSurface& surface);
    // Answers false (and logs why) when the file cannot be written.
    static bool writePng(const std::string& path, const Bitmap& image);
};

}  // namespace engine
