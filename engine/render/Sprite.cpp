/*
 * Works out sprite sizes and makes sprites, either around a given texture or from a few pictures
 * drawn in code. Built-in pictures are drawn on first request and then shared from a cache, so a
 * change to one shows wherever it is used.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <map>

namespace engine {

Vec2 RenderSprite::size() const {
    if (!texture || pixelsPerUnit <= 0) return {1, 1};
    // A texture 200 pixels wide with rect.z 0.5 and 100 pixels per unit is 1 unit wide.
    return {texture->width * rect.z / pixelsPerUnit, texture->height * rect.w / pixelsPerUnit};
}

std::shared_ptr<RenderSprite> RenderSprite::fromTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto s = std::make_shared<RenderSprite>();
    // Reads the texture's name before the pointer is moved away on the next line.
    s->name = name.empty() && texture ? texture->name : std::move(name);
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<RenderSprite> RenderSprite::builtin(const std::string& name) {
    static std::map<std::string, std::shared_ptr<RenderSprite>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    constexpr int n = 64;
    std::shared_ptr<Texture> t;
    if (name == "square") {
        t = std::make_shared<Texture>(n, n, Color::white());
    } else if (name == "circle" || name == "splat") {
        t = std::make_shared<Texture>(n, n, Color::clear());
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Measured from the pixel's centre to the picture's centre, in parts of the width,
                // so the shape is symmetric.
                float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
                float r = std::sqrt(dx * dx + dy * dy);
                float limit = 0.5f;
                // The sine makes seven lobes around the centre, with the radius running between
                // 0.26 and 0.46.
                if (name == "splat") limit = 0.36f + 0.1f * std::sin(std::atan2(dy, dx) * 7.0f);  // a wavy edge
                if (r < limit) t->setPixel(x, y, Color::white());
            }
    } else {
        // Unknown names answer null and are not cached.
        return nullptr;
    }
    t->name = name;
    auto s = fromTexture(t, name);
    s->pixelsPerUnit = n;  // one world unit across
    cache[name] = s;
    return s;
}

}  // namespace engine
