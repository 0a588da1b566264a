#pragma once
// Marks a copy made by an ObjectPool: which pool made it, whether it waits in that pool, and (for
// pools that fade instead of deactivating) the copy's UI group.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class ObjectPool;

class PoolObject : public engine::Component {
public:
    bool isInPool = false;
    // The owning pool; cleared when that pool is destroyed before the copy.
    ObjectPool* pool = nullptr;
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

}  // namespace game
