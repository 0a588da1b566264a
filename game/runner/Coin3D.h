#pragma once
// A coin on the track. Touched by an object on a player layer it reports its value to the level
// ("COLLECTIBLE_EARNED"), shrinks while it flies to its target, leaves an effect there and is
// removed `duration` seconds after the touch. Touched by an object on an enemy layer it reports
// its value too and is removed at once, without the effect.
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace game {

class Coin3D : public engine::Component {
public:
    int coinValue = 1;
    int playerCollisionMask = 0;
    int enemyCollisionMask = 0;
    engine::Ref<engine::GameObject> targetObject;
    float duration = 0.4f;
    engine::Ref<engine::GameObject> endParticle;

    void ExecuteAnimEffect();
    bool IsTutorialVisible() const { return coinValue == 0; }
    // The contact rule: the partner's layer against both masks.
    void onContact(engine::GameObject& other);

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine AnimEffect();
    void report(engine::GameObject& other);
};

}  // namespace game
