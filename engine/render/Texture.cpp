/*
 * Builds images on the CPU from a fill colour, a procedural pattern or an image file, and reads
 * and writes their texels. Colours are floats from 0 to 1 outside and four bytes per texel in
 * pixels: setPixel packs them, pixel and sample unpack them. Patterns paint through setPixel,
 * while load copies decoded bytes straight into pixels. Nothing here calls markChanged; whoever
 * edits a texture already in use does so after the last edit.
 */
#include "engine/render/Texture.h"

#include "engine/platform/FileRead.h"
#include "engine/ui/Sprite.h"

#include <cmath>

// Private copy of the image reader: static, so another module can carry its own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {
// Clamping comes first so that a value outside 0 to 1 saturates instead of wrapping round in the
// byte. 0.5 gives 127.5, which rounds to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(math::clamp01(v) * 255.0f)); }
int wrap(int i, int n, bool repeat) {
    // The remainder of a negative number is negative in C++, hence the second step: with n = 4, -1
    // gives -1, then 3.
    if (repeat) return ((i % n) + n) % n;
    return std::clamp(i, 0, n - 1);
}
}  // namespace

Texture::Texture(int w, int h, Color fill) : width(std::max(1, w)), height(std::max(1, h)) {
    pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) setPixel(x, y, fill);
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Color Texture::sample(Vec2 uv) const {
    // A default-constructed texture has no texels, and wrap would divide by zero on it.
    if (width <= 0 || height <= 0) return Color::white();
    // Floor, not a plain cast, keeps negative coordinates in the right texel: u = -0.1 on 4 texels
    // is -0.4, so -1, which wraps to 3; a cast would give 0. At u = 1 the index is 4, which wraps
    // to 0 or clamps to 3.
    int x = static_cast<int>(std::floor(uv.x * width));
    int y = static_cast<int>(std::floor(uv.y * height));
    return pixel(wrap(x, width, repeat), wrap(y, height, repeat));
}

std::shared_ptr<Texture> Texture::solid(Color c) {
    auto t = std::make_shared<Texture>(1, 1, c);
    t->name = "solid";
    return t;
}

std::shared_ptr<Texture> Texture::pattern(Pattern kind, Color background, Color ink, int cells, int size) {
    size = std::max(2, size);
    cells = std::max(1, cells);
    auto t = std::make_shared<Texture>(size, size, background);
    t->name = patternName(kind);
    // Texels per cell, which may be fractional; 64 texels and 8 cells give 8.
    float cell = static_cast<float>(size) / cells;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Position of the texel's centre, counted in cells, so the whole part names the cell
            // and the fraction the place within it.
            float cx = (x + 0.5f) / cell, cy = (y + 0.5f) / cell;
            bool on = false;
            switch (kind) {
                case Pattern::Solid: break;
                case Pattern::Stripes:  // diagonal bands, half a cell wide
                    on = std::fmod(cx + cy, 2.0f) < 1.0f;
                    break;
                case Pattern::Dots: {
                    // Offset from the middle of the cell. The radius is 0.3 of a cell, so 2.4
                    // texels when a cell is 8 wide.
                    float dx = std::fmod(cx, 1.0f) - 0.5f, dy = std::fmod(cy, 1.0f) - 0.5f;
                    on = dx * dx + dy * dy < 0.3f * 0.3f;
                    break;
                }
                case Pattern::Check:
                    // Cells whose column and row add up to an even number get ink, starting with
                    // cell (0, 0).
                    on = (static_cast<int>(cx) + static_cast<int>(cy)) % 2 == 0;
                    break;
            }
            if (on) t->setPixel(x, y, ink);
        }
    return t;
}

// The match is exact, including case, and out keeps its value when no name fits.
bool Texture::patternFromName(const std::string& name, Pattern& out) {
    static const std::pair<const char*, Pattern> names[] = {
        {"solid", Pattern::Solid}, {"stripes", Pattern::Stripes}, {"dots", Pattern::Dots}, {"check", Pattern::Check}};
    for (auto& [n, p] : names)
        if (name == n) {
            out = p;
            return true;
        }
    return false;
}

const char* Texture::patternName(Pattern p) {
    switch (p) {
        case Pattern::Solid: return "solid";
        case Pattern::Stripes: return "stripes";
        case Pattern::Dots: return "dots";
        case Pattern::Check: return "check";
    }
    return "solid";
}

std::shared_ptr<Texture> Texture::load(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    std::string bytes, problem;
    if (FileRead::read(path, FileRead::kAssetFileBytes, bytes, problem) != FileRead::Status::Read) {
        if (error) *error = "cannot read image: " + problem;
        return nullptr;
    }
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    if (!Sprite::decodable(bytes)) {
        if (error) *error = "cannot read image \"" + path + "\": damaged PNG (empty image data)";
        return nullptr;
    }
    // Reads only the header, so an oversized picture is turned away before memory is spent on
    // decoding it. A side of exactly kMaxSide passes. If the header cannot be read, the decoder
    // below fails and supplies the reason.
    if (stbi_info_from_memory(raw, size, &w, &h, &channels) && (w > kMaxSide || h > kMaxSide)) {
        if (error) *error = "cannot read image \"" + path + "\": larger than " + std::to_string(kMaxSide) + " pixels a side";
        return nullptr;
    }
    stbi_set_flip_vertically_on_load(1);  // rows bottom to top, as v runs
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count,
    // so the copy below must use 4 instead.
    unsigned char* data = stbi_load_from_memory(raw, size, &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = std::string("cannot read image \"") + path + "\": " + stbi_failure_reason();
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->name = path;
    t->width = w;
    t->height = h;
    // The decoder owns data, so the texels are copied out before it is freed.
    t->pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return t;
}

}  // namespace engine
