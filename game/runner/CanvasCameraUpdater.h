#pragma once
// Keeps the UI layer on its own object bound to the current main camera, which changes per level.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class CanvasCameraUpdater : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;

    void Start() override;
    void Update() override;
};

}  // namespace game
