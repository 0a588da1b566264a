/*
 * Turns pointer input into a crosshair and a physics query along the ray under it. Update compares
 * the pointer with its place one frame earlier, raises the drawn event on a press and the thrown
 * event on a release, then steps the cursor and tints it. The throw and the tint cast through the
 * same cursor ray but with separate layer masks, so a throw can hit an object that never changes
 * the cursor's colour.
 */
#include "game/mechanics/ProjectileAim.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/EventManager.h"
#include "game/runner/MainCamera.h"

namespace game {

FD_COMPONENT(ProjectileAim);

void ProjectileAim::visit(engine::Fields& f) {
    f("aimCursor", aimCursor);
    f("sensitivity", sensitivity);
    f("projectileSource", projectileSource);
    f("possibleTargetLayerMask", possibleTargetLayerMask);
    f("targetLayerMask", targetLayerMask);
    f("focusColor", focusColor);
}

void ProjectileAim::OnEnable() {
    // Subscribed by name, object and handler; OnDisable passes the same three to undo it, so the
    // two lists must stay in step.
    EventManager::StartListening(ProjectileEvents::PROJECTILE_DRAWN, this, &ProjectileAim::OnAimStart);
    EventManager::StartListening(ProjectileEvents::PROJECTILE_THROWN, this, &ProjectileAim::OnAimRelease);
}

void ProjectileAim::OnDisable() {
    EventManager::StopListening(ProjectileEvents::PROJECTILE_DRAWN, this, &ProjectileAim::OnAimStart);
    EventManager::StopListening(ProjectileEvents::PROJECTILE_THROWN, this, &ProjectileAim::OnAimRelease);
}

void ProjectileAim::Start() {
    // Without this start value the first Update would take the pointer's whole distance from the
    // origin as finger motion.
    lastPos = engine::Vec3(engine::Input::pointerPosition(), 0);
    engine::Image* cursor = aimCursor.get();
    if (!cursor) return;
    firstColor = cursor->color;
    cursor->rectTransform().setAnchoredPosition({0, 0});
    animator = cursor->gameObject()->getComponent<engine::Animator>();
}

void ProjectileAim::Update() {
    const engine::Vec3 pointer(engine::Input::pointerPosition(), 0);
    delta = pointer - lastPos;
    engine::Animator* anim = animator.get();
    // Press and release come before this frame's step, so a throw is aimed where the cursor stood
    // before it.
    if (engine::Input::pointerWentDown()) {
        StartAim();
        if (anim) anim->setBool("MouseDown", true);
        engine::Haptics::play(engine::HapticType::LightImpact);
    }
    if (engine::Input::pointerWentUp()) {
        ReleaseAim();
        if (anim) anim->setBool("MouseDown", false);
        engine::Haptics::play(engine::HapticType::MediumImpact);
    }
    engine::Image* cursor = aimCursor.get();
    if (engine::Input::pointerPressed()) {
        engine::Haptics::play(engine::HapticType::Selection);
        // With sensitivity 10, a delta of (3, 4) has length 5, becomes (0.6, 0.8) and moves the
        // cursor by (6, 8). The check for a zero length also keeps normalize from dividing by
        // zero.
        const engine::Vec3 d(delta.x, delta.y, 0);
        // A fixed step in the finger's direction, whatever its speed; no step while it rests.
        if (cursor && glm::dot(d, d) > 0) cursor->transform().translate(glm::normalize(d) * sensitivity);
    }
    lastPos = pointer;

    if (!cursor) return;
    engine::Ray ray;
    engine::RaycastHit hit;
    // With no ray the cast is skipped and the cursor falls back to the colour it had at Start.
    const bool onTarget = cursorRay(ray) && engine::Physics::raycast(ray, hit, kRayLength, targetLayerMask);
    cursor->color = onTarget ? focusColor : firstColor;
}

void ProjectileAim::StartAim() {
    EventManager::TriggerEvent(ProjectileEvents::PROJECTILE_DRAWN, EventParam());
}

void ProjectileAim::ReleaseAim() {
    engine::Ray ray;
    const bool haveRay = cursorRay(ray);
    // A miss still raises the event, with an empty dictionary, so listeners must look for a key
    // before they read it.
    EventParam param{EventParam::Dictionary{}};
    engine::RaycastHit hit;
    if (haveRay && engine::Physics::raycast(ray, hit, kRayLength, possibleTargetLayerMask)) {
        auto& d = *param.paramDictionary;
        d[ProjectileParameters::PROJECTILE_SOURCE] = projectileSource;
        d[ProjectileParameters::HIT_POINT] = hit.point;
        // The value under this key is the game object that was hit, not its collider.
        if (hit.collider) d[ProjectileParameters::HIT_COLLIDER] = engine::Ref<engine::GameObject>(hit.gameObject());
    }
    EventManager::TriggerEvent(ProjectileEvents::PROJECTILE_THROWN, param);
}

// On false `out` is left as it was, so callers must not cast with it.
bool ProjectileAim::cursorRay(engine::Ray& out) const {
    engine::Image* cursor = aimCursor.get();
    engine::Camera* camera = mainCamera();
    if (!cursor || !camera) return false;
    const engine::RectTransform& rect = cursor->rectTransform();
    rect.sync();
    out = camera->screenPointToRay(rect.worldToScreenPoint(cursor->transform().position()));
    return true;
}

}  // namespace game
