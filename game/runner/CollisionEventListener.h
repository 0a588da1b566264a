#pragma once
// Turns solid contacts of its object into the reactions configured in content, when the contact
// is hard enough (squared impulse above `minActivationMagnitude`), and marks each accepted start
// with a copy of `impactParticle` at the first contact point, facing along the relative velocity.
#include "engine/physics/Collision.h"
#include "game/runner/ContactListener.h"

namespace game {

class CollisionEventListener : public ContactListener {
public:
    float minActivationMagnitude = 0;
    engine::Ref<engine::GameObject> impactParticle;

    bool accepts(const engine::Collision& collision) const;

    void visit(engine::Fields& f) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
};

}  // namespace game
