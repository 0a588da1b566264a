#pragma once
// A cursor image that follows the pointer across its canvas and plays "click" on its controller
// when the primary button is released.
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace game {

class CursorManager : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Animator> anim;

    // Checks for the scene's author: the canvas does not render in camera space; the image has no sprite.
    bool IsRenderModeNotCamera() const;
    bool IsImageNotPresent() const;

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
};

}  // namespace game
