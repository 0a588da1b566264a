/*
 * Splits the work over two callbacks: Update picks up clicks and drag ends, and FixedUpdate moves
 * the character. Each fixed step writes the forward speed to the followers, then compares the drag
 * delta with the last one handled: a new delta turns and slides the character, an unchanged one
 * runs a timer toward turning back. The slide goes through the follower's offset, while the turn
 * is made on this object's own transform.
 */
#include "game/runner/PlayerMovement.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/runner/InputManager.h"
#include "game/runner/PathFollower.h"

namespace game {

FD_COMPONENT(PlayerMovement);

namespace {
constexpr float kInputClamp = 5;
}

void PlayerMovement::visit(engine::Fields& f) {
    f("cameraSettingEnabled", cameraSettingEnabled);
    f("cameraFollower", cameraFollower);
    f("inputManager", inputManager);
    f("canMove", canMove);
    f("forwardSpeed", forwardSpeed);
    f("slideSpeed", slideSpeed);
    f("rotationSpeed", rotationSpeed);
    f("slideOffset", slideOffset);
    f("rotateForwardTimer", rotateForwardTimer);
    f("inputValue", inputValue);
    f("rotateTimer", rotateTimer);
}

void PlayerMovement::Awake() {
    follower = gameObject()->getComponentInParent<PathFollower>(true);
    // A manager set in content is kept; the shared instance is only the fallback.
    if (!inputManager) inputManager = InputManager::Instance();
}

void PlayerMovement::turnBackStraight() { engine::Tween::rotateLocal(transform(), engine::Vec3(0, 0, 0), 0.2f); }

void PlayerMovement::Update() {
    InputManager* input = inputManager.get();
    if (!input) return;
    if (input->isPointerClick()) canMove = true;
    if (input->isEndDrag()) turnBackStraight();
}

void PlayerMovement::FixedUpdate() {
    if (!canMove) return;
    ForwardMovement();
    InputManager* input = inputManager.get();
    if (!input || !input->isDrag()) return;
    const float step = engine::Time::deltaTime();
    // An equal delta counts as a pause in the drag: with the default rotateForwardTimer of 0.5,
    // the turn back begins once such steps add up to half a second.
    if (input->deltaPos().x != inputValue) {
        inputValue = input->deltaPos().x;
        rotateTimer = 0;
        RotateTheCharacter();
        SlideMovement(step);
    } else {
        rotateTimer += step;
        if (rotateTimer >= rotateForwardTimer) turnBackStraight();
    }
}

void PlayerMovement::ForwardMovement() {
    // Written on every step while canMove holds, so a speed set on the follower elsewhere lasts
    // only until the next step.
    if (PathFollower* f = follower.get()) f->followSpeed = forwardSpeed;
    if (cameraSettingEnabled)
        if (PathFollower* c = cameraFollower.get()) c->followSpeed = forwardSpeed;
}

void PlayerMovement::RotateTheCharacter() {
    const float c = std::clamp(inputValue, -kInputClamp, kInputClamp);
    engine::Transform& t = transform();
    engine::Vec3 euler = t.localEulerAngles();  // each in [0, 360)
    // From 0, an input of -3 at rotationSpeed 1 gives -3, which passes as below 30 and later reads
    // back as 357. From 28, an input of 3 gives 31, which is dropped and leaves the yaw at 28.
    const float yaw = euler.y + c * rotationSpeed;
    // Only small turns either side of straight ahead.
    if (yaw > 330 || yaw < 30) {
        euler.y = yaw;
        t.setLocalEulerAngles(euler);
    }
}

void PlayerMovement::SlideMovement(float step) {
    PathFollower* f = follower.get();
    if (!f) return;
    const float c = std::clamp(inputValue, -kInputClamp, kInputClamp);
    const float x = f->offset.x + c * step * slideSpeed;
    // A move that would leave the band is dropped whole, not clamped: with slideOffset 2, going
    // 0.1 from 1.95 would give 2.05, so the offset stays at 1.95.
    if (!(-slideOffset < x && x < slideOffset)) return;
    f->offset = engine::Vec2(x, f->offset.y);
    if (cameraSettingEnabled)
        if (PathFollower* cam = cameraFollower.get()) cam->offset = f->offset;
}

}  // namespace game
