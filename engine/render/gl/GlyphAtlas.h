#pragma once
// Glyphs rasterised by SDL2_ttf into one single-channel texture, packed in shelves. Fonts are
// opened per pixel size on first use; a full atlas is cleared and refilled by the next frames.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/gl/GlTexture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture rectangle (v grows downwards in the bitmap)
    int width = 0, height = 0;              // bitmap size in pixels
    int offsetX = 0;                        // bitmap left edge relative to the pen
    int advance = 0;
    bool ok = false;
};

class GlyphAtlas {
public:
    static constexpr int kMinPixelSize = 4, kMaxPixelSize = 256;  // font sizes the atlas rasterises

    explicit GlyphAtlas(int size = 2048);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // A font file at a pixel size (clamped to the sizes above); 0 when it cannot be opened
    // (logged once per file).
    int font(const std::string& path, int pixelSize);
    // The glyph of a code point, rasterised on first use. Answers a glyph with ok == false when
    // the font has none or the atlas is full (the atlas then starts over next frame).
    const Glyph& glyph(int font, uint32_t codepoint);
    int kerning(int font, uint32_t left, uint32_t right);
    int lineHeight(int font);   // distance between baselines
    int ascent(int font);
    int height(int font);       // height of a glyph bitmap

    // Called once a frame before drawing text: uploads new glyphs, starts over when it filled up.
    void beginFrame();
    // Uploads glyphs rasterised since the last call.
    void flush();
    const GlTexture& texture() const { return texture_; }
    // The default font: content/fonts/ first, then the system's DejaVu Sans. Looked for once per
    // content folder.
    static const std::string& defaultFontPath();
    // Whether the atlas filled up (and so started over) since it was made.
    int restarts() const { return restarts_; }

private:
    struct Font {
        TTF_Font* ttf = nullptr;
        std::shared_ptr<const std::string> bytes;  // the file, read by SDL_ttf while the font is open
        std::map<uint32_t, Glyph> glyphs;
    };
    bool place(int w, int h, int& x, int& y);
    void clear();

    int size_;
    std::unique_ptr<uint8_t[]> pixels_;
    GlTexture texture_;
    int dirtyTop_, dirtyBottom_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    int restarts_ = 0;
    std::map<std::string, std::map<int, int>, std::less<>> fontIds_;  // path -> pixel size -> id
    std::map<std::string, bool> failedFiles_;
    std::map<int, Font> fonts_;
    int nextFont_ = 1;
    bool ttfInit_ = false;
};

}  // namespace engine
