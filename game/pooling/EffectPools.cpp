/*
 * Keeps a pool per template and lends out copies for a limited time. Spawn() finds or makes the
 * pool, takes a copy, places it, restarts its particles and starts returnLater(), which gives the
 * copy back after the wait. Reserve() fills the same pools ahead of use.
 */
#include "game/pooling/EffectPools.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/time/World.h"

namespace game {

FD_COMPONENT(EffectPools);

void EffectPools::visit(engine::Fields& f) { f("defaultLifetime", defaultLifetime); }

EffectPools& EffectPools::instance() {
    engine::World& world = engine::World::current();
    if (EffectPools* found = world.findObjectOfType<EffectPools>()) return *found;
    return *world.createObject("EffectPools")->addComponent<EffectPools>();
}

ObjectPool& EffectPools::poolOf(engine::GameObject& effect) {
    auto it = pools_.find(&effect);
    // A template destroyed and another made at its address must not find the old pool.
    if (it != pools_.end() && it->second->objectTemplate.get() == &effect) return *it->second;
    if (!container_) container_ = ObjectPool::CreatePoolContainer(gameObject(), "pool_container");
    auto pool = std::make_unique<ObjectPool>(&effect, 0, container_.get());
    ObjectPool& ref = *pool;
    // Replaces, and so destroys, a stale pool under this key; ref stays valid because the move
    // transfers ownership and leaves the pool where it is.
    pools_[&effect] = std::move(pool);
    return ref;
}

void EffectPools::Reserve(engine::GameObject& effect, int copies) {
    ObjectPool& pool = poolOf(effect);
    // Stops at the first copy that cannot be made, as the size would then not grow and the loop
    // would not end.
    while (pool.size() < copies)
        if (!pool.CreateObject()) return;
}

engine::GameObject* EffectPools::Spawn(engine::GameObject& effect, engine::GameObject* parent, float lifetime) {
    ObjectPool& pool = poolOf(effect);
    engine::GameObject* copy = pool.GetObject();
    if (!copy) return nullptr;
    copy->setParent(parent, false);
    copy->transform().setLocalPosition(effect.transform().localPosition());
    copy->transform().setLocalRotation(effect.transform().localRotation());
    copy->transform().setLocalScale(effect.transform().localScale());
    float longest = lifetime >= 0 ? lifetime : defaultLifetime;
    copy->forEachComponentInChildren<engine::ParticleSystem>([&](engine::ParticleSystem* p) {
        p->clear();
        p->play();
        // With no lifetime given, a default of 1 and a system of duration 2 whose particles live
        // up to 1.5, the copy stays out 3.5 seconds; a given lifetime is kept as it is.
        if (lifetime < 0) longest = std::max(longest, p->duration + p->startLifetime.max);
    });
    startRoutine(returnLater(copy->getComponent<PoolObject>(), longest));
    return copy;
}

engine::Routine EffectPools::returnLater(engine::Ref<PoolObject> copy, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The copy or its pool may have gone during the wait, so both are checked.
    if (PoolObject* c = copy.get(); c && c->pool) c->pool->ReturnObjectToPool(*c);
}

void EffectPools::OnDestroy() { pools_.clear(); }

}  // namespace game
