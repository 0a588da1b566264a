#pragma once
// Finish bookkeeping: the judges of the level (gathered at creation) and the stacked items seen
// at each crossing of the finish line. Also answers whether the stack has passed the last judge.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/EventParam.h"

namespace game {

class GirlController;
class CollectibleBehaviour;
class RootController;

class FinishController : public engine::Component {
public:
    std::vector<engine::Ref<GirlController>> girlControllers;
    std::vector<engine::Ref<CollectibleBehaviour>> collectibles;
    engine::Ref<engine::GameObject> collectibleParent;
    engine::Ref<engine::GameObject> GirlsParent;
    engine::Ref<RootController> rootController;

    // How far past a judge's place (along the runner's forward axis) an item has left her behind.
    static constexpr float kPassMargin = 1.5f;

    void GetGirls();
    void GetDresses(EventParam& param);
    void GetCollected();

    // True when no dress of the stack is still before the last judge's place or on its way to a
    // judge: none of them can dress anyone any more.
    bool stackPassedLastJudge() const;
    // The farthest judge's place along the runner's forward axis, taken at creation.
    float lastJudgeLine() const { return lastJudgeLine_; }

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float lastJudgeLine_ = 0;
    bool hasJudges_ = false;
};

}  // namespace game
