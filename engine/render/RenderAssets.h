#pragma once
// Render resources by content reference (the forms are listed in RenderFields.h), loaded once and
// shared. Failures answer none and describe the problem in `error`.
#include <memory>
#include <string>

#include "engine/platform/Json.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderAssets {
public:
    static std::shared_ptr<Mesh> mesh(const std::string& ref, std::string* error = nullptr);
    static std::shared_ptr<Material> material(const std::string& ref, std::string* error = nullptr);
    // A new material from its JSON description.
    static std::shared_ptr<Material> materialFromJson(const Json& j, std::string* error = nullptr);
    static std::shared_ptr<Texture> texture(const std::string& ref, std::string* error = nullptr);
    static std::shared_ptr<Texture> textureFromJson(const Json& j, std::string* error = nullptr);
    static std::shared_ptr<RenderSprite> sprite(const std::string& ref, std::string* error = nullptr);
    // Forgets every loaded resource (users keep theirs).
    static void clear();
};

}  // namespace engine
