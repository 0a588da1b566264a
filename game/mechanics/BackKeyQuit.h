#pragma once
// The back key (Escape on a desktop) of a scene without screens or popups, such as the toolbox:
// it quits, as it does on the home screen when nothing is open there.
#include "engine/scene/Component.h"

namespace game {

class BackKeyQuit : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
