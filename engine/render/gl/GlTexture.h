#pragma once
// A 2D texture: RGBA8 images or single-channel R8 coverage (glyphs).
#include <cstdint>

namespace engine {

class GlTexture {
public:
    enum class Format { Rgba8, R8 };
    GlTexture() = default;
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // Allocates and fills (pixels may be null: contents undefined). repeat: wrap instead of clamp;
    // mipmaps: build a mip chain and sample it trilinearly.
    void create(int width, int height, Format format, const void* pixels, bool repeat = false, bool mipmaps = false);
    // Replaces a rectangle of the texture's pixels.
    void update(int x, int y, int width, int height, const void* pixels);
    void bind(int unit) const;
    unsigned id() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return texture_ != 0; }

private:
    unsigned texture_ = 0;
    int width_ = 0, height_ = 0;
    Format format_ = Format::Rgba8;
};

}  // namespace engine
