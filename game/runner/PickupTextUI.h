#pragma once
// A short-lived text at every pick-up ("+1"): a copy of the template (this object's first child)
// shown at the template's place for 0.5 s. Copies come from a pool, so pick-ups make no new
// objects once the pool holds as many copies as overlap. With a spread, texts shown together step
// aside from each other (centre, left, right, further left, further right) instead of piling up.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/foundation/EventParam.h"
#include "game/pooling/ObjectPool.h"

namespace game {

class PickupTextUI : public engine::Component {
public:
    static constexpr float kShownSeconds = 0.5f;

    engine::Ref<engine::GameObject> pickupTextTemplate;
    // Copies made up front; the pool grows past it when more overlap.
    static constexpr int kMaxPoolSize = 256;  // "+1" texts on screen at once
    int poolSize = 4;
    // Horizontal distance between texts shown at the same time, canvas units (0: all at one place).
    float spread = 0;

    void CollectPickups(EventParam& param);
    engine::Routine CreateTextFeedBack();
    int shownCount() const;

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<ObjectPool> pool_;
};

}  // namespace game
