#pragma once
// Keeps the world row laid out while its grid layout is switched off (after the last node was
// moved apart): every frame the grid is switched on, which lays the row out, and off again.
#include "engine/content/Fields.h"
#include "engine/scene/Component.h"
#include "game/world/WorldProgress.h"

namespace game {

class WorldProgressUpdater : public engine::Component {
public:
    engine::Ref<WorldProgress> worldProgress;

    void visit(engine::Fields& f) override { f("worldProgress", worldProgress); }
    void Update() override;
};

}  // namespace game
