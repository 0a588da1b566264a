#pragma once
// The runner's camera: level with the runner (the z and rotation of `target`) while it runs, and
// after a successful finish swinging toward `target2`. A soft fail leaves it where it stopped.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class RootController;

class CameraBehaviour : public engine::Component {
public:
    engine::Ref<RootController> rootController;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> target2;
    engine::Vec3 dest{0, 0, 0};
    float speed = 1;
    float rotSpeed = 1;

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
};

}  // namespace game
