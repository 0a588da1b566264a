#pragma once
// An object that catches fire from a hot enough HeatSource, once, and then carries a heat source
// of its own, so fire spreads from object to object. Solid hits leave an impact effect on it.
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class Flammable : public engine::Component {
public:
    static constexpr const char* ON_BURNING = "ON_BURNING";

    bool burning = false;
    engine::Ref<engine::GameObject> heatSourceOrigin;      // where its own heat source is placed
    engine::Ref<engine::GameObject> heatSourceTemplate;    // none: a copy of the igniting source
    engine::Ref<engine::GameObject> impactParticleTemplate;
    float requiredHeat = 0;
    float impactScaleMultiplier = 1;

    bool Burning() const { return burning; }
    // True raises "ON_BURNING" with this object, then marks it burning; false changes nothing.
    void setBurning(bool value);

    void visit(engine::Fields& f) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
