#pragma once
// An on-screen crosshair the player pushes around with a finger: it moves a fixed step per frame
// in the direction of the finger's motion, turns to `focusColor` over a target, and on release
// reports what lies under it ("PROJECTILE_THROWN") for a throwing mechanic to act on.
#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "game/foundation/EventParam.h"

namespace game {

class ProjectileAim : public engine::Component {
public:
    struct ProjectileEvents {
        static constexpr const char* PROJECTILE_DRAWN = "PROJECTILE_DRAWN";
        static constexpr const char* PROJECTILE_THROWN = "PROJECTILE_THROWN";
    };
    struct ProjectileParameters {
        static constexpr const char* PROJECTILE_SOURCE = "PROJECTILE_SOURCE";
        static constexpr const char* HIT_POINT = "HIT_POINT";
        static constexpr const char* HIT_COLLIDER = "HIT_COLLIDER";
    };
    static constexpr float kRayLength = 1000;

    engine::Ref<engine::Image> aimCursor;
    float sensitivity = 10;  // world units a frame while held
    engine::Ref<engine::GameObject> projectileSource;
    int possibleTargetLayerMask = -1;
    int targetLayerMask = 0;
    engine::Color focusColor{1, 0, 0, 1};
    engine::Vec3 lastPos{0};
    engine::Vec3 delta{0};
    engine::Color firstColor;
    engine::Ref<engine::Animator> animator;

    void StartAim();
    void ReleaseAim();
    void OnAimStart(EventParam& param) {}
    void OnAimRelease(EventParam& param) {}

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    // The ray from the main camera through the cursor; false without a cursor or a camera.
    bool cursorRay(engine::Ray& out) const;
};

}  // namespace game
