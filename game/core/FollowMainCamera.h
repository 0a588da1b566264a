#pragma once
// Keeps its object where the main camera is, turned as it is, so effects placed below it show
// in front of whatever camera the current level looks through (each level brings its own).
#include "engine/scene/Component.h"

namespace game {

class FollowMainCamera : public engine::Component {
public:
    void LateUpdate() override;
};

}  // namespace game
