/*
 * Keeps a UI object under the pointer. Each frame the pointer's screen position becomes a local
 * point on a canvas above the object, then a world position for the object, and a pointer release
 * fires the "click" trigger. Awake fills references the scene left unset from the object's own
 * components, and the two const checks only report on the setup.
 */
#include "game/mechanics/CursorManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

FD_COMPONENT(CursorManager);

void CursorManager::visit(engine::Fields& f) {
    f("image", image);
    f("anim", anim);
}

void CursorManager::Awake() {
    if (!image) image = engine::Ref<engine::Image>(getComponent<engine::Image>());
    if (!anim) anim = engine::Ref<engine::Animator>(getComponent<engine::Animator>());
}

bool CursorManager::IsRenderModeNotCamera() const {
    const engine::GameObject* parent = gameObject()->parent();
    const engine::Canvas* canvas = parent ? parent->getComponentInParent<engine::Canvas>(true) : nullptr;
    // True without a canvas too.
    return !canvas || canvas->rootCanvas()->effectiveRenderMode() != engine::Canvas::RenderMode::Camera;
}

bool CursorManager::IsImageNotPresent() const {
    const engine::Image* i = image.get();
    return !i || !i->sprite;
}

void CursorManager::Update() {
    // The search starts at the parent, so a canvas on the cursor object itself is not considered.
    engine::GameObject* parent = gameObject()->parent();
    engine::Canvas* canvas = parent ? parent->getComponentInParent<engine::Canvas>() : nullptr;
    if (canvas) {
        const engine::RectTransform& space = engine::RectTransform::of(*canvas->gameObject());
        engine::Vec2 local;
        // When the conversion fails, the object stays where it was.
        if (space.screenPointToLocal(engine::Input::pointerPosition(), local))
            transform().setPosition(canvas->gameObject()->transform().transformPoint({local.x, local.y, 0}));
    }
    if (engine::Input::pointerWentUp())
        if (engine::Animator* a = anim.get()) a->setTrigger("click");
}

}  // namespace game
