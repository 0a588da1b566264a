/*
 * Rasterises characters with SDL_ttf into a bitmap in memory and mirrors it in a single-channel
 * texture. A caller gets a font id for a path and size, then asks for glyphs by that id; a glyph
 * not seen before is rendered, packed and cached, and its rows are marked for the next flush. Once
 * a bitmap finds no room, uncached glyphs come back with ok == false until beginFrame empties the
 * atlas. Emptying voids the glyph references and texture rectangles given out before, while font
 * ids stay valid.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/platform/App.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/Log.h"

namespace engine {

GlyphAtlas::GlyphAtlas(int size) : size_(size), pixels_(new uint8_t[static_cast<size_t>(size) * size]) {
    std::memset(pixels_.get(), 0, static_cast<size_t>(size_) * size_);
    // The texture is made at the first flush, so that layout works without a GL context.
    dirtyTop_ = 0;
    dirtyBottom_ = size_;
    if (TTF_WasInit() || TTF_Init() == 0) ttfInit_ = true;
    else Log::error(std::string("[GlyphAtlas] SDL_ttf does not start: ") + TTF_GetError());
}

GlyphAtlas::~GlyphAtlas() {
    // Fonts must close before SDL_ttf shuts down; their bytes are still there, as the map is
    // destroyed after this body.
    for (auto& [id, f] : fonts_)
        if (f.ttf) TTF_CloseFont(f.ttf);
    if (ttfInit_) TTF_Quit();
}

const std::string& GlyphAtlas::defaultFontPath() {
    namespace fs = std::filesystem;
    // Just the last content folder is remembered: a change of folder searches again and rewrites
    // the string that earlier references point to.
    static std::string forDir, path;
    if (!path.empty() && forDir == App::contentDir()) return path;
    forDir = App::contentDir();
    path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::error_code ec;
    for (const char* name : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
        fs::path shipped = fs::path(forDir) / "fonts" / name;
        if (fs::exists(shipped, ec)) {
            path = shipped.string();
            break;
        }
    }
    return path;
}

int GlyphAtlas::font(const std::string& path, int pixelSize) {
    // Clamped before the lookup so that out-of-range sizes share an entry: 300 and 256 both use
    // key 256.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto byPath = fontIds_.find(path);
    if (byPath != fontIds_.end())
        if (auto it = byPath->second.find(pixelSize); it != byPath->second.end()) return it->second;
    // Failure is kept per path: one failed size stops other sizes of that file from being tried,
    // though sizes already open were answered above.
    if (!ttfInit_ || failedFiles_.count(path)) return 0;
    // The font's bytes stay with it: SDL_ttf reads glyphs from them as long as the font is open.
    auto bytes = std::make_shared<std::string>();
    std::string problem;
    if (FileRead::read(path, FileRead::kAssetFileBytes, *bytes, problem) != FileRead::Status::Read) {
        failedFiles_[path] = true;
        Log::error("[GlyphAtlas] Cannot open font " + problem);
        return 0;
    }
    TTF_Font* ttf = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pixelSize);
    if (!ttf) {
        failedFiles_[path] = true;
        Log::error("[GlyphAtlas] Cannot open font " + path + ": " + TTF_GetError());
        return 0;
    }
    TTF_SetFontHinting(ttf, TTF_HINTING_LIGHT);
    int id = nextFont_++;
    fonts_[id].ttf = ttf;
    fonts_[id].bytes = std::move(bytes);
    fontIds_[path][pixelSize] = id;
    return id;
}

// Puts the bitmap at the cursor of the lowest shelf, with a spare pixel to the right and below to
// separate neighbours. In a 2048 atlas with the cursor at 2040, a 12 pixel wide glyph needs 2053,
// so a new shelf opens underneath. The lowest shelf has no fixed height: a taller glyph may still
// join it and push the next shelf down.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    const int pad = 1;
    if (w + pad > size_ || h + pad > size_) return false;
    if (shelfX_ + w + pad > size_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + pad > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + pad;
    shelfHeight_ = std::max(shelfHeight_, h + pad);
    return true;
}

const Glyph& GlyphAtlas::glyph(int fontId, uint32_t codepoint) {
    static const Glyph none;
    auto fit = fonts_.find(fontId);
    if (fit == fonts_.end()) return none;
    Font& f = fit->second;
    if (auto it = f.glyphs.find(codepoint); it != f.glyphs.end()) return it->second;
    if (full_) return none;
    // A character the font lacks is drawn as a question mark but cached under its own code point,
    // so each such character takes its own room.
    uint32_t shown = TTF_GlyphIsProvided32(f.ttf, codepoint) ? codepoint : uint32_t('?');
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    TTF_GlyphMetrics32(f.ttf, shown, &minx, &maxx, &miny, &maxy, &g.advance);
    // The bitmap is the glyph rendered as a one-letter text: its left edge sits at the pen, or at
    // the glyph's left extent when that reaches behind the pen.
    g.offsetX = std::min(0, minx);
    SDL_Surface* s = nullptr;
    if (codepoint != ' ' && codepoint != '\t') s = TTF_RenderGlyph32_Blended(f.ttf, shown, SDL_Color{255, 255, 255, 255});
    if (s) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) return none;
        int x = 0, y = 0;
        if (!place(argb->w, argb->h, x, y)) {
            SDL_FreeSurface(argb);
            full_ = true;
            return none;
        }
        for (int row = 0; row < argb->h; ++row) {
            const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
            uint8_t* dst = &pixels_[static_cast<size_t>(y + row) * size_ + x];
            // The glyph is rendered in white, so its shape is in the alpha, the top byte of an
            // ARGB8888 pixel.
            for (int col = 0; col < argb->w; ++col) dst[col] = static_cast<uint8_t>(src[col] >> 24);
        }
        g.width = argb->w;
        g.height = argb->h;
        g.u0 = float(x) / size_;
        g.v0 = float(y) / size_;
        g.u1 = float(x + argb->w) / size_;
        g.v1 = float(y + argb->h) / size_;
        dirtyTop_ = std::min(dirtyTop_, y);
        dirtyBottom_ = std::max(dirtyBottom_, y + argb->h);
        SDL_FreeSurface(argb);
    }
    // Also reached without a bitmap, as for a space: ok with zero width still moves the pen by the
    // advance.
    g.ok = true;
    // Map nodes do not move, so this reference holds while more glyphs are added, until clear().
    return f.glyphs.emplace(codepoint, g).first->second;
}

int GlyphAtlas::kerning(int fontId, uint32_t left, uint32_t right) {
    auto it = fonts_.find(fontId);
    return it == fonts_.end() ? 0 : TTF_GetFontKerningSizeGlyphs32(it->second.ttf, left, right);
}

int GlyphAtlas::lineHeight(int fontId) {
    auto it = fonts_.find(fontId);
    return it == fonts_.end() ? 0 : TTF_FontLineSkip(it->second.ttf);
}

int GlyphAtlas::ascent(int fontId) {
    auto it = fonts_.find(fontId);
    return it == fonts_.end() ? 0 : TTF_FontAscent(it->second.ttf);
}

int GlyphAtlas::height(int fontId) {
    auto it = fonts_.find(fontId);
    return it == fonts_.end() ? 0 : TTF_FontHeight(it->second.ttf);
}

void GlyphAtlas::clear() {
    for (auto& [id, f] : fonts_) f.glyphs.clear();
    std::memset(pixels_.get(), 0, static_cast<size_t>(size_) * size_);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    // All rows count as changed, since the erased glyphs must vanish from the texture too.
    dirtyTop_ = 0;
    dirtyBottom_ = size_;
    full_ = false;
    ++restarts_;
}

void GlyphAtlas::beginFrame() {
    if (full_) clear();
    flush();
}

void GlyphAtlas::flush() {
    if (!texture_.valid()) {
        texture_.create(size_, size_, GlTexture::Format::R8, pixels_.get());
        // Top at size_ and bottom at 0 is the empty range, which the next glyph's min and max
        // replace exactly. A glyph on rows 40 to 64 then uploads 24 full-width rows.
        dirtyTop_ = size_;
        dirtyBottom_ = 0;
        return;
    }
    if (dirtyTop_ >= dirtyBottom_) return;
    texture_.update(0, dirtyTop_, size_, dirtyBottom_ - dirtyTop_, &pixels_[static_cast<size_t>(dirtyTop_) * size_]);
    dirtyTop_ = size_;
    dirtyBottom_ = 0;
}

}  // namespace engine
