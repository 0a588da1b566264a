#pragma once
// A paint spawner: each release of the key S (or a Spawn() from a button) shoots a copy of its
// particle burst from its place, coloured with the first of its colours, whose hits leave splats.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class Spawner : public engine::Component {
public:
    static constexpr const char* LogTag = "Spawner";

    engine::Ref<engine::GameObject> splashParticle;
    std::vector<engine::Color> colors = std::vector<engine::Color>(2);

    void Spawn();

    void visit(engine::Fields& f) override;
    void Start() override;
    void Update() override;
};

}  // namespace game
