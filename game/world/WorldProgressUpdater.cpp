/*
 * Acts only on a grid that exists and is off; with no row, no grid or an enabled grid, nothing
 * changes.
 */
#include "game/world/WorldProgressUpdater.h"

#include "engine/content/ComponentRegistry.h"

namespace game {

FD_COMPONENT(WorldProgressUpdater);

void WorldProgressUpdater::Update() {
    WorldProgress* row = worldProgress.get();
    engine::GridLayoutGroup* grid = row ? row->grid.get() : nullptr;
    if (!grid || grid->enabled()) return;
    grid->setEnabled(true);
    grid->setEnabled(false);
}

}  // namespace game
