#pragma once
// A 2D picture for sprite renderers and UI images: a texture, the part of it that is shown (in
// texture coordinates), the size in world units and the pivot (0..1 across the picture).
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Resource.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderSprite : public Resource {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Vec4 rect{0, 0, 1, 1};   // u, v, width, height within the texture
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    // Size in world units: the shown pixels divided by pixelsPerUnit.
    Vec2 size() const;

    static std::shared_ptr<RenderSprite> fromTexture(std::shared_ptr<Texture> texture, std::string name = "");
    // Built-in pictures: "square" (white), "circle" (a white disc), "splat" (a blotch for paint).
    static std::shared_ptr<RenderSprite> builtin(const std::string& name);
};

}  // namespace engine
