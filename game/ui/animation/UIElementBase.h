#pragma once
// Base of UI components that need their element's layout rectangle or group opacity, with three
// canned effects built from UIAnimation: shake (side to side), pulse (grow and shrink) and twist
// (rock about z). Starting an effect stops the same effect if it is running.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class UIElementBase : public engine::Component {
public:
    engine::RoutineHandle shakeRoutine;
    engine::RoutineHandle pulseRoutine;
    engine::RoutineHandle twistRoutine;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // The element's layout rectangle, or none.
    engine::RectTransform* RectT() const;
    // The element's group opacity, looked up once and added when the element has none.
    engine::CanvasGroup* CG();

    void Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
    void Pulse(engine::Vec2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration);
    void Twist(int twistAmount, float twistForce, float twistAnimDuration);

private:
    engine::Routine ShakeRun(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
    engine::Routine PulseRun(engine::Vec2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration);
    engine::Routine TwistRun(int twistAmount, float twistForce, float twistAnimDuration);
};

}  // namespace game
