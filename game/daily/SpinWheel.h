#pragma once
// The prize wheel. A spin turns it three whole turns in 3 s along the easing curve, so it always
// comes to rest where it started: tile 0 under the pointer. The stop handlers run when it stops.
#include <functional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/content/Fields.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace game {

class SpinWheel : public engine::Component {
public:
    using OnSpinnerStopped = std::function<void()>;
    static constexpr float SpinSeconds = 3.0f;
    static constexpr float SpinDegrees = 1080.0f;

    // Content field: the spin's progress 0..1 to its share 0..1 of the whole turn.
    engine::AnimationCurve curve = engine::AnimationCurve::easeInOut(0, 0, 1, 1);

    std::vector<OnSpinnerStopped> spinnerStopDelegate;
    bool m_spinning = false;

    // Starts a spin unless one is under way.
    void Spin();
    bool spinning() const { return m_spinning; }

    void visit(engine::Fields& f) override { f("curve", curve); }
    // Switched off mid-spin (its popup closed): the wheel stops where it would have, and the stop
    // handlers still run, so a prize that was spun for is never lost.
    void OnDisable() override;

private:
    engine::Routine spin();
    void stop();
    float startAngle_ = 0;
    void setAngle(float degrees);
};

}  // namespace game
