#pragma once
// Spins its object about the world axes, in degrees per second.
#include "engine/scene/Component.h"

namespace game {

class SimpleRotator : public engine::Component {
public:
    float speedX = 0;
    float speedY = 0;
    float speedZ = 10;

    void visit(engine::Fields& f) override;
    void Update() override;
};

}  // namespace game
