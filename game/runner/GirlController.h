#pragma once
// One judge behind the finish line. She waits in her bikini; a dress handed to her is put on (the
// dress model of the item's stage, in the item's pattern) and she walks the catwalk. In a soft
// fail every dressed judge stops and rejects her dress.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class CollectibleBehaviour;
class RootController;

class GirlController : public engine::Component {
public:
    engine::Ref<CollectibleBehaviour> collectible;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> dressMeshes;
    int dressIndex = 0;
    engine::Ref<engine::GameObject> bikinies;
    engine::Ref<engine::Animator> animator;
    float speed = 3;
    float forwardSpeed = 0;
    engine::Ref<RootController> rootController;
    bool finishing = false;
    bool clotheChanged = false;

    void ChangeClothes();
    void CheckFinish();
    void SoftFail();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
};

}  // namespace game
