/*
 * Moves an element through short sequences of UIAnimation tweens to shake, pulse or twist it. Each
 * public effect stops its own earlier routine through the stored handle and starts a new one,
 * which plays a tween, waits for its duration and plays the next. The three effects drive
 * different properties (x position, scale, z rotation) and keep separate handles, so they can
 * overlap. Each routine clears its handle when its last step has been started or waited for.
 */
#include "game/ui/animation/UIElementBase.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/animation/UIAnimation.h"

namespace game {

engine::RectTransform* UIElementBase::RectT() const { return gameObject()->getComponent<engine::RectTransform>(); }

engine::CanvasGroup* UIElementBase::CG() {
    if (!canvasGroup) {
        canvasGroup = gameObject()->getComponent<engine::CanvasGroup>();
        if (!canvasGroup) canvasGroup = gameObject()->addComponent<engine::CanvasGroup>();
    }
    return canvasGroup.get();
}

void UIElementBase::Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration) {
    if (shakeRoutine) stopRoutine(shakeRoutine);
    shakeRoutine = startRoutine(ShakeRun(origX, shakeAmount, shakeForce, shakeAnimDuration));
}

void UIElementBase::Pulse(engine::Vec2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration) {
    if (pulseRoutine) stopRoutine(pulseRoutine);
    pulseRoutine = startRoutine(PulseRun(origScale, pulseAmount, pulseForce, pulseAnimDuration));
}

void UIElementBase::Twist(int twistAmount, float twistForce, float twistAnimDuration) {
    if (twistRoutine) stopRoutine(twistRoutine);
    twistRoutine = startRoutine(TwistRun(twistAmount, twistForce, twistAnimDuration));
}

// Passing no start value lets each tween set out from wherever the element is, so a restarted
// shake does not jump. With origX 100, shakeAmount 3 and shakeForce 10 the targets are 90, 110, 90
// and finally 100, which takes four tweens of d seconds.
engine::Routine UIElementBase::ShakeRun(float origX, int shakeAmount, float shakeForce, float d) {
    engine::RectTransform& rt = engine::RectTransform::of(*gameObject());
    for (int i = 0; i < shakeAmount; ++i) {
        UIAnimation::PositionX(rt, i % 2 == 0 ? origX - shakeForce : origX + shakeForce, d)->Play();
        co_await engine::WaitForSeconds(d);
    }
    UIAnimation::PositionX(rt, origX, d)->Play();
    shakeRoutine = {};
}

engine::Routine UIElementBase::PulseRun(engine::Vec2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration) {
    engine::RectTransform& rt = engine::RectTransform::of(*gameObject());
    // One pulse is a growing half and a shrinking half. pulseForce is a factor, not an offset:
    // scale 1 with force 1.2 and duration 0.4 grows to 1.2 in 0.2 s and returns to 1 in another
    // 0.2 s.
    float h = pulseAnimDuration * 0.5f;
    for (int i = 0; i < pulseAmount; ++i) {
        UIAnimation::ScaleX(rt, origScale.x * pulseForce, h)->Play();
        UIAnimation::ScaleY(rt, origScale.y * pulseForce, h)->Play();
        co_await engine::WaitForSeconds(h);
        UIAnimation::ScaleX(rt, origScale.x, h)->Play();
        UIAnimation::ScaleY(rt, origScale.y, h)->Play();
        co_await engine::WaitForSeconds(h);
    }
    pulseRoutine = {};
}

engine::Routine UIElementBase::TwistRun(int twistAmount, float f, float d) {
    engine::RectTransform& rt = engine::RectTransform::of(*gameObject());
    UIAnimation::RotationZ(rt, 0, -f, d)->Play();
    co_await engine::WaitForSeconds(d);
    // Tracks the angle where the last swing ended, because the closing tween needs it as its
    // start. With f 10 and twistAmount 2 the swings are 0 to -10, -10 to 10, 10 to -10, then -10
    // to 0; with twistAmount 0 only the first and last remain.
    float last = -f;
    for (int i = 0; i < twistAmount; ++i) {
        float from = i % 2 == 0 ? -f : f;
        UIAnimation::RotationZ(rt, from, -from, d)->Play();
        last = -from;
        co_await engine::WaitForSeconds(d);
    }
    UIAnimation::RotationZ(rt, last, 0, d)->Play();
    twistRoutine = {};
}

}  // namespace game
