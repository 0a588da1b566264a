#pragma once
// Holds an energy value for scenes that want one; nothing in the game reads it.
#include "engine/scene/Component.h"

namespace game {

class EnergyController : public engine::Component {
public:
    float energy = 100;

    void visit(engine::Fields& f) override;
};

}  // namespace game
