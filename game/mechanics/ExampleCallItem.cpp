/*
 * Drains the pool "item1" once at the start, so a pool of 3 yields TestItem0 to TestItem2.
 */
#include "game/mechanics/ExampleCallItem.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"

namespace game {

FD_COMPONENT(ExampleCallItem);

void ExampleCallItem::visit(engine::Fields& f) {
    f("pooler", pooler);
    f("poolItem", poolItem);
}

void ExampleCallItem::Start() {
    // Replaces any pooler set by the scene.
    pooler = Pooler::Instance;
    Pooler* pools = pooler.get();
    if (!pools) return;
    // Read once before the first item is taken, so the loop's bound stays fixed.
    const int n = pools->GetItemSizeFromPool("item1");
    engine::Log::info("Size: " + std::to_string(n));
    for (int i = 0; i < n; ++i)
        if (engine::GameObject* item = pools->GetItemFromPool("item1")) item->name = "TestItem" + std::to_string(i);
}

}  // namespace game
