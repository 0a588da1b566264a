#pragma once
// A picture for UI images: RGBA pixels with a stable id, so the renderer can keep one texture per
// sprite. Sprites come from PNG files under the content folder or are drawn here (white shapes
// with smooth edges, tinted by the image colour) for a clean flat look. Both kinds are cached, so
// asking twice gives the same sprite. Treat sprites as read-only once made.
//
// In content a sprite field is a file path ("ui/coin.png"), a file with the borders a sliced image
// keeps unstretched, in pixels ({"file": "ui/round.png", "border": 24} or [left, bottom, right, top]),
// or a shape:
//   {"shape": "roundedRect", "size": [96, 96], "radius": 24}
//   {"shape": "circle", "size": [64, 64]}   {"shape": "ring", "size": [64, 64], "thickness": 8}
//   {"shape": "solid"}
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/math/Math.h"

namespace engine {

class Sprite {
public:
    std::string name;
    uint64_t id = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA, 8 bits each, rows from the top
    // Edges kept unstretched by sliced images, in pixels: left, bottom, right, top.
    Vec4 border{0, 0, 0, 0};

    Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }

    // A PNG under the content folder; none (and an error in the log) when it cannot be read.
    // Pictures with a longer side are refused rather than decoded.
    static constexpr int kMaxSide = 8192;
    // Whether the PNG decoder may be handed these bytes: a PNG whose first image data chunk is
    // empty makes it copy into no buffer (undefined behaviour), so such a file is refused first.
    static bool decodable(const std::string& bytes);
    static std::shared_ptr<Sprite> load(const std::string& path);
    // The same picture with these borders (left, bottom, right, top, in pixels; held to the picture).
    static std::shared_ptr<Sprite> load(const std::string& path, Vec4 border);
    // A sprite of the given pixels (not cached).
    static std::shared_ptr<Sprite> fromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);

    static std::shared_ptr<Sprite> solid();
    static std::shared_ptr<Sprite> roundedRect(int width, int height, float radius);
    static std::shared_ptr<Sprite> circle(int diameter);
    static std::shared_ptr<Sprite> ring(int diameter, float thickness);

    static void clearCache();

private:
    static uint64_t nextId();
};

using SpritePtr = std::shared_ptr<Sprite>;

template <> struct FieldTraits<SpritePtr> {
    static void read(const Json& j, SpritePtr& v, Fields& f, const char* name);
    static void copy(SpritePtr& dst, const SpritePtr& src, const Remap&) { dst = src; }
};

}  // namespace engine
