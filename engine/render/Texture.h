#pragma once
// RGBA8 image, rows bottom to top (row 0 is v = 0). Textures are shared (std::shared_ptr); change
// the pixels in place and call markChanged().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Resource.h"

namespace engine {

class Texture : public Resource {
public:
    enum class Pattern { Solid, Stripes, Dots, Check };

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    bool repeat = true;           // wrap (true) or clamp at the edges
    bool smooth = true;           // linear (true) or nearest filtering

    Texture() = default;
    Texture(int w, int h, Color fill = Color::white());

    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    // Colour at texture coordinates (nearest texel, wrapping or clamping as set).
    Color sample(Vec2 uv) const;

    // Procedural patterns: `background` everywhere, `ink` on the stripes, dots or dark squares.
    // `cells` is how many stripes, dots or squares fit across the texture.
    static std::shared_ptr<Texture> solid(Color c);
    static std::shared_ptr<Texture> pattern(Pattern kind, Color background, Color ink, int cells = 8, int size = 64);
    // "solid", "stripes", "dots", "check"; answers false for other names.
    static bool patternFromName(const std::string& name, Pattern& out);
    static const char* patternName(Pattern p);

    // PNG (or any format stb_image reads) from a file; none and `error` set when it cannot be read.
    // Pictures with a longer side are refused rather than decoded.
    static constexpr int kMaxSide = 8192;
    static std::shared_ptr<Texture> load(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
