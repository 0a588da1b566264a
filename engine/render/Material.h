#pragma once
// Surface description: a colour, an optional texture, and named float and colour properties that a
// shader may read ("_Glossiness", "_EmissionColor"...). Materials are shared (std::shared_ptr):
// renderers point at them; a renderer that changes its material works on its own copy
// (Renderer::material()).
#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Resource.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Resource {
public:
    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture> texture;  // none: the colour alone
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    bool transparent = false;  // drawn after opaque surfaces, blended; also when color.a < 1
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;

    Material() = default;
    explicit Material(Color c, std::string materialName = "") : name(std::move(materialName)), color(c) {}

    float getFloat(const std::string& key, float fallback = 0) const;
    void setFloat(const std::string& key, float value);
    Color getColor(const std::string& key, Color fallback = Color::white()) const;
    void setColor(const std::string& key, Color value);
    bool hasProperty(const std::string& key) const { return floats.count(key) || colors.count(key); }
    bool isTransparent() const { return transparent || color.a < 1.0f; }

    // A copy with its own id (what a renderer makes when its material is changed).
    std::shared_ptr<Material> clone() const;

    // Sets this material to the blend of `from` and `to` by `t` (0..1, clamped): the colour and
    // every named float and colour are interpolated (a property only one side has keeps that
    // side's value); the texture, scale, offset and transparency are those of `to` from t = 0.5 on,
    // else those of `from`. `from` may be this material itself: repeated calls then creep toward `to`.
    // Repeated in place (`from` is this material), it allocates only for a property new to it.
    void lerp(const Material& from, const Material& to, float t);
    // Every value a surface is drawn with is the same (the name and id aside).
    bool drawsLike(const Material& other) const;

    // Material with a procedural pattern texture: `color` tints a white-and-`ink` pattern.
    static std::shared_ptr<Material> withPattern(Texture::Pattern pattern, Color color, Color ink = Color(0.45f, 0.45f, 0.45f, 1),
                                                 int cells = 8);
    // The plain white material renderers use when none is set.
    static const std::shared_ptr<Material>& defaultMaterial();
};

}  // namespace engine
