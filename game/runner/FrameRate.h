#pragma once
// Sets the application's frame-rate target to 60 frames per second when it starts.
#include "engine/scene/Component.h"

namespace game {

class FrameRate : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
