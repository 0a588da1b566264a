#pragma once
// Turns the hits of a paint burst into splats: one copy of the splat template at each hit, in a
// random colour of `colors`, each new splat drawn behind the earlier ones.
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class SplatParticle : public engine::Component {
public:
    static constexpr const char* LogTag = "SplatParticle";

    engine::Ref<engine::ParticleSystem> splatParticles;
    engine::Ref<engine::GameObject> splatTemplate;
    std::vector<engine::ParticleCollisionEvent> collisionEvents;
    std::vector<engine::Color> colors = std::vector<engine::Color>(2);
    int numberOfLayer = 0;  // drawing order of the next splat

    void setColors(std::vector<engine::Color> value) { colors = std::move(value); }

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnParticleCollision(engine::GameObject& other) override;
};

}  // namespace game
