#pragma once
// A trial of the typed pools: at its first frame it takes every item of the pool "item1",
// naming them "TestItem0", "TestItem1", ...
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/pooling/Pooler.h"

namespace game {

class ExampleCallItem : public engine::Component {
public:
    engine::Ref<Pooler> pooler;
    engine::Ref<engine::GameObject> poolItem;

    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
