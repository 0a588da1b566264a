#pragma once
// A plain follower: keeps the offset to its target that it had at creation, at the end of every frame.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class CameraController : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vec3 offset{0, 0, 0};

    void visit(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
