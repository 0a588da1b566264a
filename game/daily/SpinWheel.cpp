/*
 * Turns the wheel frame by frame and reports its stop to the handlers. m_spinning joins the parts:
 * Spin sets it, the routine's loop watches it, and stop clears it, either at the end of the time
 * or early from OnDisable.
 */
#include "game/daily/SpinWheel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace game {

FD_COMPONENT(SpinWheel);

void SpinWheel::Spin() {
    if (m_spinning) return;
    m_spinning = true;
    startAngle_ = gameObject()->transform().localEulerAngles().z;
    startRoutine(spin());
}

engine::Routine SpinWheel::spin() {
    const float start = startAngle_;
    float elapsed = 0;
    while (elapsed < SpinSeconds && m_spinning) {
        setAngle(start + curve.evaluate(elapsed / SpinSeconds) * SpinDegrees);
        elapsed += engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame();
    }
    // If OnDisable has already stopped the wheel, stopping again would run the handlers twice.
    if (m_spinning) stop();
}

void SpinWheel::OnDisable() {
    if (m_spinning) stop();
}

void SpinWheel::stop() {
    setAngle(startAngle_ + SpinDegrees);
    // Cleared before the handlers run, so they see a resting wheel and may start a new spin.
    m_spinning = false;
    // A handler may add or remove handlers; run the ones there were at the stop.
    std::vector<OnSpinnerStopped> handlers = spinnerStopDelegate;
    for (auto& h : handlers)
        if (h) h();
}

void SpinWheel::setAngle(float degrees) {
    engine::Transform& t = gameObject()->transform();
    engine::Vec3 e = t.localEulerAngles();
    e.z = degrees;
    t.setLocalEulerAngles(e);
}

}  // namespace game
