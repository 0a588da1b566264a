#pragma once
// Hands the menu canvas over to the level's main camera when a level starts.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/EventParam.h"

namespace engine {
class Canvas;
}

namespace game {

class MenuContainer : public engine::Component {
public:
    engine::Ref<engine::Canvas> mainCanvas;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelStarted(EventParam& param);
};

}  // namespace game
