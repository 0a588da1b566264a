/*
 * Samples nine curves each frame and writes position, angles and scale from them. Start stores the
 * time and the pose that the curves are relative to, so Update depends on it.
 */
#include "game/mechanics/AutoTransform.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace game {

FD_COMPONENT(AutoTransform);

void AutoTransform::visit(engine::Fields& f) {
    f("xPosition", xPosition);
    f("yPosition", yPosition);
    f("zPosition", zPosition);
    f("xRotation", xRotation);
    f("yRotation", yRotation);
    f("zRotation", zRotation);
    f("xScale", xScale);
    f("yScale", yScale);
    f("zScale", zScale);
}

void AutoTransform::Start() {
    enabledTimeFrame = static_cast<float>(engine::Time::timeSinceLevelLoad());
    const engine::Transform& t = transform();
    startPos = t.localPosition();
    startRot = t.localEulerAngles();
    startScale = t.localScale();
}

void AutoTransform::Update() {
    // Time runs from this object's own start: started at 12.5 seconds, it evaluates the curves at
    // 1.5 when the scene clock reads 14.
    const float s = static_cast<float>(engine::Time::timeSinceLevelLoad()) - enabledTimeFrame;
    engine::Transform& t = transform();
    // Each value is computed from the start pose, not from the last frame, so nothing accumulates
    // and other changes to the local transform are overwritten. A rotation curve at 0.5 adds 45
    // degrees; a scale curve at 1.5 turns a start scale of 2 into 3.
    t.setLocalPosition(startPos + engine::Vec3(xPosition.evaluate(s), yPosition.evaluate(s), zPosition.evaluate(s)));
    t.setLocalEulerAngles(startRot + 90.0f * engine::Vec3(xRotation.evaluate(s), yRotation.evaluate(s), zRotation.evaluate(s)));
    t.setLocalScale(startScale * engine::Vec3(xScale.evaluate(s), yScale.evaluate(s), zScale.evaluate(s)));
}

}  // namespace game
