#pragma once
// The path variant of the runner: a character carried along a path by the follower among its
// ancestors. The first click lets it move; drags slide it sideways on the path and turn it a
// little, and it turns back straight when the drag ends or pauses.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class InputManager;
class PathFollower;

class PlayerMovement : public engine::Component {
public:
    bool cameraSettingEnabled = false;
    engine::Ref<PathFollower> cameraFollower;
    engine::Ref<InputManager> inputManager;
    engine::Ref<PathFollower> follower;
    bool canMove = false;
    float forwardSpeed = 1;
    float slideSpeed = 1;
    float rotationSpeed = 1;
    float slideOffset = 2;
    float rotateForwardTimer = 0.5f;
    float inputValue = 0;
    float rotateTimer = 0;

    void ForwardMovement();
    void SlideMovement(float step);
    void RotateTheCharacter();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void turnBackStraight();
};

}  // namespace game
