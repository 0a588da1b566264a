#pragma once
// Sets fire to the flammable objects its trigger shape touches when its heat reaches theirs, and
// gives each a heat source of its own (the flammable's template, or a copy of this one).
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace game {

class HeatSource : public engine::Component {
public:
    static constexpr const char* LogTag = "HeatSource";

    float heat = 0;

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
