#pragma once
// State of the path-variant character: idle and dead stop its follower.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class PathFollower;

class Player : public engine::Component {
public:
    enum class States { idle = 0, run = 1, dead = 2 };

    States state = States::idle;
    engine::Ref<PathFollower> follower;

    States State() const { return state; }
    void setState(States s);
    void StateController();

    void visit(engine::Fields& f) override;
    void Awake() override;
};

}  // namespace game
