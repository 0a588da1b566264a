/*
 * Builds sprites from PNG files in the content folder or from computed shapes, and shares them
 * through a cache keyed by strings. Prefetch workers can decode pictures named in content
 * documents into a second map; a load takes its pixels from there first and otherwise reads and
 * decodes the file itself. Each map has its own mutex, and where both are held the sprite cache's
 * is taken first. The JSON reader at the end picks between the file and shape makers.
 */
#include "engine/ui/Sprite.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/content/ContentPrefetch.h"
#include "engine/platform/App.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/Log.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
std::mutex gMutex;
// Use only while holding gMutex. Keys start with "file:" or "shape:", so a file can't collide with
// a generated shape.
std::map<std::string, SpritePtr>& cache() {
    static std::map<std::string, SpritePtr> c;
    return c;
}

// Content paths stay inside the content folder.
bool safeContentPath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // Checks one segment between slashes per round. "a/../b" is refused for its middle segment,
    // while "a..b/c" passes because no whole segment is "..". The last segment sets start to size
    // + 1, which ends the loop.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// A white shape whose alpha is the coverage of each pixel; `distance` is the signed distance in
// pixels from a point to the shape's edge (negative inside).
template <class F> SpritePtr shape(const std::string& key, int w, int h, F distance) {
    // Every byte starts at 255, so the colour is already white and the loop writes only alpha.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sampled at the pixel's centre, hence the half.
            float d = distance(x + 0.5f, y + 0.5f);
            // Gives a one-pixel soft edge: a distance of -0.5 or less is opaque (255), 0 is half
            // covered (128), and 0.5 or more is transparent.
            float a = math::clamp01(0.5f - d);
            px[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return Sprite::fromPixels(key, w, h, std::move(px));
}

// Pictures decoded on the content prefetch's workers while a scene is built, by file: a load
// takes its pixels instead of decoding on the main thread. Only pictures that decode cleanly
// are kept here; any other is left to the load, which reports it as before.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};
std::mutex gDecodedMutex;
// Use only while holding gDecodedMutex. Keys are paths with their ".png", the same form
// Sprite::load looks up.
std::map<std::string, Decoded>& decodedAhead() {
    static std::map<std::string, Decoded> d;
    return d;
}

// Fills `out` only on success. It applies the same checks as Sprite::load but logs nothing, since
// the load will meet the same failure and report it.
bool decodePng(const std::string& bytes, Decoded& out) {
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!Sprite::decodable(bytes)) return false;
    // Reads the size from the header first, so an oversized picture is turned down before its
    // pixels are decoded.
    if (stbi_info_from_memory(raw, size, &w, &h, &n) && (w > Sprite::kMaxSide || h > Sprite::kMaxSide)) return false;
    unsigned char* data = stbi_load_from_memory(raw, size, &w, &h, &n, 4);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

// Walks the whole document and takes any string that looks like a picture path, whatever field it
// sits in. Paths written without ".png" are not collected and get decoded by their load. Repeats
// are kept here; the caller skips them once the first is decoded.
void collectPictures(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string& p = j.get_ref<const std::string&>();
        if (p.size() > 4 && p.compare(p.size() - 4, 4, ".png") == 0 && safeContentPath(p)) out.push_back(p);
    } else if (j.is_object() || j.is_array()) {
        for (const auto& item : j) collectPictures(item, out);
    }
}

// A worker's part: the pictures a parsed content document names, decoded ahead of their load.
void decodeNamedPictures(const Json& document) {
    try {
        std::vector<std::string> files;
        collectPictures(document, files);
        for (const std::string& file : files) {
            {
                // The lock ends with this block, so it is never held while taking gDecodedMutex or
                // during the slow read and decode below.
                std::lock_guard lock(gMutex);
                if (cache().count("file:" + file)) continue;
            }
            {
                std::lock_guard lock(gDecodedMutex);
                if (decodedAhead().count(file)) continue;
            }
            std::string bytes, problem;
            if (FileRead::read(App::contentDir() + "/" + file, FileRead::kAssetFileBytes, bytes, problem) != FileRead::Status::Read) continue;
            Decoded d;
            if (!decodePng(bytes, d)) continue;
            std::lock_guard lock(gDecodedMutex);
            // Two workers may decode the same file, as no lock is held between the check and this
            // line; emplace then keeps the first result.
            decodedAhead().emplace(file, std::move(d));
        }
    } catch (...) {
        // Nothing decoded ahead: the loads decode (and report) as they always did.
    }
}

// The value is unimportant: initializing it registers the worker function during static
// initialization.
const bool gDecodesAhead = [] {
    ContentPrefetch::addWarmer(&decodeNamedPictures);
    return true;
}();

// The lock stays held while `make` runs, so threads asking for the same key get one sprite, built
// once. `make` must therefore not call cached or anything that does, such as Sprite::load, because
// the mutex is not recursive. A null result is not stored, so a failed load is tried again next
// time.
SpritePtr cached(const std::string& key, const std::function<SpritePtr()>& make) {
    std::lock_guard lock(gMutex);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second;
    SpritePtr s = make();
    if (s) cache()[key] = s;
    return s;
}
}  // namespace

// Ids start at 1 and do not depend on the name: two sprites made from the same file still differ.
uint64_t Sprite::nextId() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// Takes over the pixel vector without checking its length; the callers here pass width * height *
// 4 bytes. The result is not cached by this function.
SpritePtr Sprite::fromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->id = nextId();
    s->width = width;
    s->height = height;
    s->pixels = std::move(rgba);
    return s;
}

// False only for a PNG whose first IDAT chunk is empty. Other damage, or a file with no IDAT,
// gives true and is left to the decoder to judge.
bool Sprite::decodable(const std::string& bytes) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 8 || bytes.compare(0, 8, signature, 8) != 0) return true;  // not a PNG: the decoder refuses it
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        // PNG stores chunk lengths with the highest byte first.
        const uint32_t length = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        if (bytes.compare(at + 4, 4, "IDAT") == 0) return length > 0;  // the first data chunk decides
        // Skips length, type and checksum (4 bytes each) plus the data. A 13-byte header chunk at
        // 8 puts the next one at 33.
        at += 12 + static_cast<size_t>(length);
    }
    return true;
}

SpritePtr Sprite::load(const std::string& path) {
    if (!safeContentPath(path)) {
        Log::error("[Sprite] Refusing sprite path outside the content folder: " + path);
        return nullptr;
    }
    std::string file = path;
    // "icons/a" and "icons/a.png" become the same file and share one cache entry. The length test
    // keeps size() - 4 from wrapping on short names.
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
    return cached("file:" + file, [&]() -> SpritePtr {
        {
            // Nested inside gMutex, which cached already holds; taking the two in the opposite
            // order elsewhere could deadlock.
            std::lock_guard lock(gDecodedMutex);
            if (auto it = decodedAhead().find(file); it != decodedAhead().end()) {
                Decoded d = std::move(it->second);
                // The pixels are needed once, as the finished sprite then stays in the cache.
                decodedAhead().erase(it);
                return fromPixels(file, d.width, d.height, std::move(d.pixels));
            }
        }
        std::string full = App::contentDir() + "/" + file;
        int w = 0, h = 0, n = 0;
        std::string bytes, problem;
        if (FileRead::read(full, FileRead::kAssetFileBytes, bytes, problem) != FileRead::Status::Read) {
            Log::error("[Sprite] Cannot read " + problem);
            return nullptr;
        }
        const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
        const int size = static_cast<int>(bytes.size());
        if (!decodable(bytes)) {
            Log::error("[Sprite] Cannot read " + full + ": damaged PNG (empty image data)");
            return nullptr;
        }
        if (stbi_info_from_memory(raw, size, &w, &h, &n) && (w > kMaxSide || h > kMaxSide)) {
            Log::error("[Sprite] Cannot read " + full + ": larger than " + std::to_string(kMaxSide) + " pixels a side");
            return nullptr;
        }
        // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts
        // four bytes per pixel.
        unsigned char* data = stbi_load_from_memory(raw, size, &w, &h, &n, 4);
        if (!data) {
            Log::error("[Sprite] Cannot read " + full + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error"));
            return nullptr;
        }
        std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
        stbi_image_free(data);
        return fromPixels(file, w, h, std::move(px));
    });
}

SpritePtr Sprite::load(const std::string& path, Vec4 border) {
    // Must run before cached is entered below, since this load locks gMutex itself.
    SpritePtr plain = load(path);
    if (!plain || border == Vec4(0)) return plain;
    // Held so that opposite borders never overlap.
    float w = static_cast<float>(plain->width), h = static_cast<float>(plain->height);
    border = glm::max(border, Vec4(0));
    // When a pair doesn't fit, both sides become half: left 8 and right 6 on a width of 10 turn
    // into 5 and 5.
    if (border.x + border.z > w) border.x = border.z = w * 0.5f;
    if (border.y + border.w > h) border.y = border.w = h * 0.5f;
    // Built from the adjusted border, so requests that end up with the same values share a sprite.
    std::string key = "file:" + plain->name + "#" + std::to_string(border.x) + "," + std::to_string(border.y) + "," +
                      std::to_string(border.z) + "," + std::to_string(border.w);
    return cached(key, [&] {
        // A separate sprite with its own copy of the pixels, because setting the border on `plain`
        // would change it for all its users.
        SpritePtr s = fromPixels(plain->name, plain->width, plain->height, plain->pixels);
        s->border = border;
        return s;
    });
}

SpritePtr Sprite::solid() {
    return cached("shape:solid", [] { return fromPixels("solid", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)); });
}

SpritePtr Sprite::roundedRect(int width, int height, float radius) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The radius is at most half the shorter side: 15 on a 64x20 shape becomes 10.
    float r = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
    std::string key = "shape:roundedRect:" + std::to_string(width) + "x" + std::to_string(height) + ":" + std::to_string(r);
    return cached(key, [&] {
        float hw = width * 0.5f, hh = height * 0.5f;
        auto s = shape(key, width, height, [&](float x, float y) {
            // q is the point measured from the centre of the nearest corner arc. For 64x64 with
            // radius 16, the top-middle pixel centre (32, 0.5) gives q = (-16, 15.5) and a
            // distance of -0.5, opaque; the corner pixel (0.5, 0.5) gives about 5.9, transparent.
            Vec2 q = glm::abs(Vec2(x - hw, y - hh)) - Vec2(hw - r, hh - r);
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        });
        // Rounded up so the border takes in the whole arc: a radius of 12.5 gives 13.
        float b = std::ceil(r);
        s->border = {b, b, b, b};
        return s;
    });
}

SpritePtr Sprite::circle(int diameter) {
    diameter = std::max(diameter, 1);
    std::string key = "shape:circle:" + std::to_string(diameter);
    return cached(key, [&] {
        float c = diameter * 0.5f;
        return shape(key, diameter, diameter, [&](float x, float y) { return glm::length(Vec2(x - c, y - c)) - c; });
    });
}

SpritePtr Sprite::ring(int diameter, float thickness) {
    diameter = std::max(diameter, 1);
    float c = diameter * 0.5f;
    // The diameter is at least 1, so c is at least 0.5 and the clamp's bounds stay in order.
    float t = std::clamp(thickness, 0.5f, c);
    std::string key = "shape:ring:" + std::to_string(diameter) + ":" + std::to_string(t);
    return cached(key, [&] {
        return shape(key, diameter, diameter, [&](float x, float y) {
            float d = glm::length(Vec2(x - c, y - c));
            // The larger of the distances to the outer and inner circle. With diameter 64 and
            // thickness 8, a point 28 from the centre gives -4 (inside the band) and one at 20
            // gives 4 (in the hole).
            return std::max(d - c, (c - t) - d);
        });
    });
}

// Sprites still referenced elsewhere live on, but the next request builds a new one with a new id.
// The locks are taken one after the other, not nested.
void Sprite::clearCache() {
    {
        std::lock_guard lock(gMutex);
        cache().clear();
    }
    std::lock_guard lock(gDecodedMutex);
    decodedAhead().clear();
}

// Null clears the sprite, a string loads a file without a border, and an object names either a
// file or a shape; "file" wins when both are present.
void FieldTraits<SpritePtr>::read(const Json& j, SpritePtr& v, Fields& f, const char* name) {
    ReadContext& ctx = f.context();
    if (j.is_null()) { v.reset(); return; }
    if (j.is_string()) {
        v = Sprite::load(j.get<std::string>());
        if (!v) ctx.fail(name, "cannot load sprite \"" + j.get<std::string>() + "\"");
        return;
    }
    if (j.is_object() && j.contains("file")) {
        if (!j["file"].is_string()) ctx.fail(name, "expected a file path for \"file\"");
        Vec4 border{0};
        if (j.contains("border")) {
            const Json& b = j["border"];
            // A single number sets all four sides.
            if (b.is_number()) border = Vec4(b.get<float>());
            else if (b.is_array() && b.size() == 4 && b[0].is_number() && b[1].is_number() && b[2].is_number() && b[3].is_number())
                border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
            else ctx.fail(name, "expected \"border\": N or [left, bottom, right, top]");
        }
        v = Sprite::load(j["file"].get<std::string>(), border);
        if (!v) ctx.fail(name, "cannot load sprite \"" + j["file"].get<std::string>() + "\"");
        return;
    }
    if (!j.is_object() || !j.contains("shape") || !j["shape"].is_string())
        ctx.fail(name, "expected a sprite path, {\"file\": ...} or {\"shape\": ...}, got " + Fields::describe(j));
    std::string kind = j["shape"].get<std::string>();
    // Defaults for shapes without "size". Circle and ring use only the width.
    int w = 64, h = 64;
    if (j.contains("size")) {
        const Json& s = j["size"];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number()) ctx.fail(name, "expected \"size\": [width, height]");
        w = s[0].get<int>();
        h = s[1].get<int>();
    }
    // An absent key gives the fallback, which scales with the shape: at 64x64 the radius is 16 and
    // the ring thickness 8.
    auto number = [&](const char* key, float fallback) {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_number()) ctx.fail(name, std::string("expected a number for \"") + key + "\"");
        return j[key].get<float>();
    };
    if (kind == "solid") v = Sprite::solid();
    else if (kind == "roundedRect") v = Sprite::roundedRect(w, h, number("radius", std::min(w, h) * 0.25f));
    else if (kind == "circle") v = Sprite::circle(w);
    else if (kind == "ring") v = Sprite::ring(w, number("thickness", w * 0.125f));
    else ctx.fail(name, "unknown sprite shape \"" + kind + "\" (solid, roundedRect, circle, ring)");
}

}  // namespace engine
