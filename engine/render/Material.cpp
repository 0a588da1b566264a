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

namespace {
// `into` := the blend of `from` (which `into` already holds) and `to`: a key both have is
// interpolated, a key only `to` has is taken, a key only `from` has keeps its value. In place, so a
// blend repeated every frame touches the heap only when a key is new.
template <class Map, class Mix>
void blendInto(Map& into, const Map& to, Mix mix) {
    for (const auto& [k, v] : to) {
        auto it = into.find(k);
        if (it == into.end()) into.emplace(k, v);
        else it->second = mix(it->second, v);
    }
}
}  // namespace

void Material::lerp(const Material& from, const Material& to, float t) {
    t = math::clamp01(t);
    auto mixFloat = [t](float a, float b) { return math::lerp(a, b, t); };
    auto mixColor = [t](const Color& a, const Color& b) { return Color::lerp(a, b, t); };
    if (&to == this && &from != this) {
        // Blending toward itself: read both sides before writing.
        Material start = from;
        start.lerp(from, to, t);
        *this = start;
        return;
    }
    const Color c = Color::lerp(from.color, to.color, t);
    const Material& look = t >= 0.5f ? to : from;
    texture = look.texture;
    textureScale = look.textureScale;
    textureOffset = look.textureOffset;
    transparent = look.transparent;
    color = c;
    if (&from != this) {
        floats = from.floats;  // reuses this material's map nodes
        colors = from.colors;
    }
    blendInto(floats, to.floats, mixFloat);
    blendInto(colors, to.colors, mixColor);
    markChanged();
}

bool Material::drawsLike(const Material& other) const {
    return color == other.color && texture == other.texture && textureScale == other.textureScale &&
           textureOffset == other.textureOffset && transparent == other.transparent && floats == other.floats &&
           colors == other.colors;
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
