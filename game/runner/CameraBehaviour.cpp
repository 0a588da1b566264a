/*
 * Picks a goal point and a rotation in Update, then moves the camera a share of the way to that
 * point, changing only z. Awake takes the share from the runner's forwardSpeed and starts dest at
 * the camera's own place. Without a runner the camera stays still.
 */
#include "game/runner/CameraBehaviour.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/time/Time.h"
#include "game/runner/RootController.h"

namespace game {

FD_COMPONENT(CameraBehaviour);

void CameraBehaviour::visit(engine::Fields& f) {
    f("rootController", rootController);
    f("target", target);
    f("target2", target2);
    f("dest", dest);
    f("speed", speed);
    f("rotSpeed", rotSpeed);
}

void CameraBehaviour::Awake() {
    if (RootController* runner = rootController.get()) speed = runner->forwardSpeed;
    dest = transform().position();
}

void CameraBehaviour::Update() {
    RootController* runner = rootController.get();
    if (!runner) return;
    engine::Transform& t = transform();
    const engine::Vec3 own = t.position();
    // With Finish set and kMaxJudgesOfSoftFail judges or fewer, neither branch runs: dest keeps
    // its last value and the camera settles there.
    if (runner->Finish && runner->GirlCount > RootController::kMaxJudgesOfSoftFail) {
        if (engine::GameObject* to = target2.get()) {
            dest = engine::Vec3(own.x, own.y, to->transform().position().z);
            // The factor grows with the running clock, so the camera soon takes the rotation whole.
            const float share = engine::math::clamp01(static_cast<float>(engine::Time::time()) * rotSpeed);
            t.setRotation(glm::normalize(glm::slerp(t.rotation(), to->transform().rotation(), share)));
        }
    }
    if (!runner->Finish) {
        if (engine::GameObject* to = target.get()) {
            dest = engine::Vec3(own.x, own.y, to->transform().position().z);
            t.setRotation(to->transform().rotation());
        }
    }
    // A share per frame, not per second: 0.25 covers a quarter of the gap, 1 or more lands on dest
    // at once.
    t.setPosition(own + (dest - own) * engine::math::clamp01(speed));
}

}  // namespace game
