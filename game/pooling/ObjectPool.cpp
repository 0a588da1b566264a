/*
 * Makes copies of a template object and lends them out repeatedly instead of making new ones each
 * time. Each copy carries a PoolObject mark with its owning pool and an isInPool flag. GetObject
 * takes the first waiting copy or makes one, and ReturnObjectToPool hides it again, either by
 * deactivating it or through its CanvasGroup, as poolBehaviour says. poolObjects lists lent copies
 * as well as waiting ones, which lets the pool call them all back.
 */
#include "game/pooling/ObjectPool.h"

#include "engine/platform/Log.h"
#include "engine/time/World.h"

namespace game {

ObjectPool::ObjectPool(engine::GameObject* objectTemplate_, int initialSize, engine::GameObject* parent_,
                       PoolBehaviour poolBehaviour_)
    : objectTemplate(objectTemplate_), parent(parent_), poolBehaviour(poolBehaviour_) {
    // Such a pool stays empty, and a later GetObject ends in CreateObject's error and a null
    // result.
    if (!objectTemplate) {
        engine::Log::error("[ObjectPool] No template to make copies of");
        return;
    }
    if (initialSize > 0) poolObjects.reserve(static_cast<size_t>(initialSize));
    for (int i = 0; i < initialSize; ++i) CreateObject();
}

ObjectPool::~ObjectPool() {
    // The copies stay in the scene; they must not point at a pool that is gone.
    for (auto& ref : poolObjects)
        if (PoolObject* copy = ref.get(); copy && copy->pool == this) copy->pool = nullptr;
}

engine::GameObject* ObjectPool::CreatePoolContainer(engine::GameObject* containerParent, const std::string& name) {
    engine::GameObject* container = engine::World::current().createObject(name, containerParent);
    container->setActive(false);
    return container;
}

PoolObject* ObjectPool::CreateObject() {
    engine::GameObject* original = objectTemplate.get();
    if (!original) {
        engine::Log::error("[ObjectPool] The template is gone; no copy can be made");
        return nullptr;
    }
    engine::GameObject* copy = engine::World::current().instantiate(*original, parent.get());
    PoolObject* mark = copy->getComponent<PoolObject>();
    // The template may already carry a PoolObject, in which case its copy's mark is reused.
    if (!mark) mark = copy->addComponent<PoolObject>();
    mark->pool = this;
    if (poolBehaviour == PoolBehaviour::GroupFade) {
        engine::CanvasGroup* group = copy->getComponent<engine::CanvasGroup>();
        mark->canvasGroup = group ? group : copy->addComponent<engine::CanvasGroup>();
    }
    poolObjects.emplace_back(mark);
    // A new copy starts out hidden and waiting, so GetObject shows new and reused copies the same
    // way. The pool and canvasGroup must be set by now, because the return goes through the mark's
    // pool and hide reads the group.
    ReturnObjectToPool(*mark);
    return mark;
}

void ObjectPool::hide(PoolObject& copy) {
    engine::GameObject* g = copy.gameObject();
    // Brings a copy back from wherever its user put it. A pool without a parent leaves it where it
    // is.
    if (engine::GameObject* home = parent.get(); home && g->parent() != home) g->setParent(home, false);
    if (poolBehaviour == PoolBehaviour::GroupFade) {
        if (engine::CanvasGroup* group = copy.canvasGroup.get()) {
            // The object stays active in this mode; alpha only makes it invisible, so the two
            // flags are needed to stop it taking input.
            group->alpha = 0;
            group->interactable = false;
            group->blocksRaycasts = false;
        }
    } else {
        g->setActive(false);
    }
    copy.isInPool = true;
}

// Leaves the parent alone: the copy stays under the pool's parent until the caller moves it.
void ObjectPool::show(PoolObject& copy) {
    if (poolBehaviour == PoolBehaviour::GroupFade) {
        if (engine::CanvasGroup* group = copy.canvasGroup.get()) {
            group->alpha = 1;
            group->interactable = true;
            group->blocksRaycasts = true;
        }
    } else {
        copy.gameObject()->setActive(true);
    }
    copy.isInPool = false;
}

void ObjectPool::ReturnObjectToPool(PoolObject& copy) {
    // The copy's own pool comes first, so a copy handed to another pool still goes back under its
    // owner's parent and in its owner's way. This pool steps in only when the mark names none.
    ObjectPool* owner = copy.pool ? copy.pool : this;
    owner->hide(copy);
}

void ObjectPool::ReturnObjectToPool(engine::GameObject& object) {
    PoolObject* copy = object.getComponent<PoolObject>();
    if (!copy) {
        engine::Log::warning("[ObjectPool] ReturnToPool: The gameObject " + object.name + " does not belong to any pool.");
        return;
    }
    ReturnObjectToPool(*copy);
}

void ObjectPool::ReturnAllObjectsToPool() {
    // Goes by index because an index stays valid if the list grows while a copy is being hidden;
    // an iterator might not.
    for (size_t i = 0; i < poolObjects.size(); ++i)
        if (PoolObject* copy = poolObjects[i].get()) ReturnObjectToPool(*copy);
}

void ObjectPool::DestroyAllObjects() {
    for (auto& ref : poolObjects)
        if (PoolObject* copy = ref.get()) engine::World::current().destroy(copy);
    // With the list empty, the next GetObject has to make a new copy.
    poolObjects.clear();
}

engine::GameObject* ObjectPool::GetObject() {
    bool instantiated = false;
    return GetObject(instantiated);
}

engine::GameObject* ObjectPool::GetObject(bool& instantiated) {
    // Cleared first so that it is also false when null is returned; it turns true only once a copy
    // has been made.
    instantiated = false;
    PoolObject* found = nullptr;
    // Searches from the oldest entry, so the cost grows with the number of copies, lent ones
    // included.
    for (auto& ref : poolObjects) {
        PoolObject* copy = ref.get();
        // A copy destroyed by someone else is simply no longer handed out.
        if (copy && copy->isInPool && !copy->destroyPending() && !copy->gameObject()->destroyPending()) {
            found = copy;
            break;
        }
    }
    if (!found) {
        found = CreateObject();
        if (!found) return nullptr;
        instantiated = true;
    }
    show(*found);
    return found->gameObject();
}

engine::GameObject* ObjectPool::GetObject(engine::GameObject* newParent) {
    bool instantiated = false;
    return GetObject(newParent, instantiated);
}

engine::GameObject* ObjectPool::GetObject(engine::GameObject* newParent, bool& instantiated) {
    engine::GameObject* g = GetObject(instantiated);
    // A null newParent means the copy is left where it is, not moved to the scene root.
    if (g && newParent) g->setParent(newParent, false);
    return g;
}

// Does not test for pending destruction as GetObject does, so the count can include a copy that
// would not be handed out.
int ObjectPool::waiting() const {
    int n = 0;
    for (auto& ref : poolObjects)
        if (PoolObject* copy = ref.get(); copy && copy->isInPool) ++n;
    return n;
}

}  // namespace game
