/*
 * Stores a material's named properties, copies and blends materials, and makes the pattern and
 * default ones. The setters and lerp() call markChanged() after writing; code that writes the
 * public fields directly gets no such call. Materials are shared by pointer, so a change reaches
 * each renderer holding the same one unless it works on a clone().
 */
#include "engine/render/Material.h"

#include "engine/time/BlockPool.h"

namespace engine {

float Material::getFloat(const std::string& key, float fallback) const {
    auto it = floats.find(key);
    return it == floats.end() ? fallback : it->second;
}

void Material::setFloat(const std::string& key, float value) {
    floats[key] = value;
    markChanged();
}

Color Material::getColor(const std::string& key, Color fallback) const {
    auto it = colors.find(key);
    return it == colors.end() ? fallback : it->second;
}

void Material::setColor(const std::string& key, Color value) {
    colors[key] = value;
    markChanged();
}

// Copies come from the block pool: each piece's own copy (made at its first pattern gate) reuses
// the memory of an earlier level's.
std::shared_ptr<Material> Material::clone() const {
    return std::allocate_shared<Material>(BlockPool::Allocator<Material>(), *this);
}

void Material::lerp(const Material& from, const Material& to, float t) {
    t = math::clamp01(t);
    // Read everything from `from` before writing, since it may be this very material.
    Color c = Color::lerp(from.color, to.color, t);
    std::map<std::string, float> f = from.floats;
    for (auto& [k, v] : to.floats) {
        auto it = f.find(k);
        // A property that `from` lacks takes the value of `to` at once, whatever t is: a missing
        // float against 0.8 gives 0.8 even at t = 0.1.
        f[k] = it == f.end() ? v : math::lerp(it->second, v, t);
    }
    std::map<std::string, Color> cs = from.colors;
    for (auto& [k, v] : to.colors) {
        auto it = cs.find(k);
        cs[k] = it == cs.end() ? v : Color::lerp(it->second, v, t);
    }
    const Material& look = t >= 0.5f ? to : from;
    texture = look.texture;
    textureScale = look.textureScale;
    textureOffset = look.textureOffset;
    transparent = look.transparent;
    color = c;
    // Written last, because `floats` may be the very map read above through `from` or `to`.
    floats = std::move(f);
    colors = std::move(cs);
    markChanged();
}

std::shared_ptr<Material> Material::withPattern(Texture::Pattern pattern, Color color, Color ink, int cells) {
    auto m = std::make_shared<Material>(color, Texture::patternName(pattern));
    // The pattern's base is white, so the material's colour tints it; a solid material needs no
    // texture.
    if (pattern != Texture::Pattern::Solid) m->texture = Texture::pattern(pattern, Color::white(), ink, cells);
    return m;
}

const std::shared_ptr<Material>& Material::defaultMaterial() {
    // One instance for the whole program: changing it changes everything drawn with it.
    static const std::shared_ptr<Material> m = std::make_shared<Material>(Color::white(), "default");
    return m;
}

}  // namespace engine
