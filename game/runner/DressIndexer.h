#pragma once
// Scene data: the dress number a model stands for.
#include "engine/content/Fields.h"
#include "engine/scene/Component.h"

namespace game {

class DressIndexer : public engine::Component {
public:
    int dressIndex = 0;
    void visit(engine::Fields& f) override { f("dressIndex", dressIndex); }
};

}  // namespace game
