#pragma once
// One paint splat: a random shape of `sprites`, a random size and a random turn, lying flat.
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace game {

class SplatSprite : public engine::Component {
public:
    float minSize = 1;
    float maxSize = 1;
    std::vector<std::shared_ptr<engine::RenderSprite>> sprites;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void Initialize();

    void visit(engine::Fields& f) override;
    void Awake() override;
};

}  // namespace game
