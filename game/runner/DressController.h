#pragma once
// The pattern side of one model of an item: a table from pattern key to material, applied every
// frame to the shown model from the item's current pattern key. Fabric models creep toward the
// pattern's material (on a material lent by the blend pool while it blends), dress models take it
// at once.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MaterialPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/BlockPool.h"
#include "engine/time/Routine.h"

namespace game {

class CollectibleBehaviour;

class DressController : public engine::Component {
public:
    engine::Ref<CollectibleBehaviour> collectibleBehaviour;
    engine::Ref<engine::MeshRenderer> dressMesh;
    engine::Ref<engine::SkinnedMeshRenderer> fabricMesh;
    // Built when a dress model first wakes, which is at a clothing gate mid-level: its entries come
    // from the block pool, so the models of later levels reuse those of earlier ones.
    using PatternTable = std::map<std::string, std::shared_ptr<engine::Material>, std::less<>,
                                  engine::BlockPool::Allocator<std::pair<const std::string, std::shared_ptr<engine::Material>>>>;
    PatternTable patternDic;
    std::vector<std::string> patternNames;
    std::vector<std::shared_ptr<engine::Material>> patternMats;
    std::shared_ptr<engine::Material> prevMat;
    std::shared_ptr<engine::Material> nextMat;
    bool patternChange = false;

    // Triangle wave: rises from 0 to length as x goes from 0 to length, falls back by 2 x length.
    static float tri(double x, double length);

    // The materials fabric surfaces blend on, shared by every model and lent for one blend each.
    static engine::MaterialPool& blendMaterials();

    void getPatterns();
    void changePattern();
    engine::Routine changePatternCRT();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    bool lookedUp_ = false;
    std::string lookedUpKey_;
    std::shared_ptr<engine::Material> lookedUpMat_;
    // The lent material the fabric surface blends on (none between blends); the surface holds it.
    engine::Material* blend_ = nullptr;
};

}  // namespace game
