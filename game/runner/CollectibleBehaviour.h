#pragma once
// One piece of fabric. On the track it waits; touched by the head of the stack or a stacked item it
// joins the stack at its tail and from then on follows the item before it with a smoothed lag.
// Contacts of a stacked item start its reactions: clothing and pattern gates, obstacles (knocked
// off), judges (handed over as a dress) and the finish line.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace game {

class RootController;
class GirlController;
class DressController;

class CollectibleBehaviour : public engine::Component {
public:
    engine::Ref<RootController> rootController;
    int objectIndex = 0;
    engine::Ref<engine::GameObject> target;
    bool isCollected = false;
    engine::Ref<engine::GameObject> collectiblesParent;
    float followSpeed = 12;
    float joinFactor = 1.5f;
    float destroySpeed = 3;
    bool changeable = true;
    bool firstChild = false;
    bool isFinished = false;
    bool destroyed = false;
    bool isDrees = false;
    engine::Ref<engine::Animator> clothAnimator;
    std::string patternName;
    engine::Ref<engine::Collider> fabricCollider;
    engine::Ref<engine::Collider> DressCollider;
    engine::Ref<GirlController> girlController;
    engine::Ref<CollectibleBehaviour> collectibleBehaviour;
    std::shared_ptr<engine::Material> dressMat;
    engine::Ref<DressController> dressController;
    engine::Vec3 destroyedPos{0, 0, 0};

    // Stage 2 and above are dresses.
    static constexpr int kFirstDressStage = 2;
    static constexpr float kDressGap = 3;

    // The reactions to a contact with `other` (see the dispatch order in the .cpp).
    void onContact(engine::GameObject& other);

    void joinToStack();
    void updateTarget();
    void SmoothMovement();
    void FinishingBehav() {}

    // The stack parent this item belongs to (its field, else the runner's).
    engine::GameObject* stackParent() const;

    engine::Routine changeCloths();
    engine::Routine changePattern(engine::Ref<engine::GameObject> gate);
    engine::Routine obstacleEffect();
    engine::Routine goToGirls(engine::Ref<engine::GameObject> girl);

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    // Tells the stack parent that this item is no longer part of the stack.
    void leaveStack();
    void showModel(int index, bool shown);
    static void removeShape(engine::Collider* shape);
};

}  // namespace game
