#pragma once
// Pools of short-lived copies (particle effects, end-of-move bursts) shared by every spawner of
// the scene: a spawn takes a copy of the template from its pool, restarts its effects, and puts it
// back after its lifetime. So effects that play again and again reuse their copies instead of
// making and destroying them. The pools and their waiting copies live as long as this component.
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"
#include "game/pooling/ObjectPool.h"

namespace game {

class EffectPools : public engine::Component {
public:
    // Seconds a copy plays before it goes back, when its template says nothing longer.
    float defaultLifetime = 1.0f;

    // The scene's pools; made (on a new object of the active scene) when there are none.
    static EffectPools& instance();

    // A copy of `effect` under `parent` (none: a scene root) at its template's local placement,
    // effects restarted; back in the pool `lifetime` seconds later (below 0: the default).
    engine::GameObject* Spawn(engine::GameObject& effect, engine::GameObject* parent, float lifetime = -1);
    ObjectPool& poolOf(engine::GameObject& effect);
    // Makes copies of `effect` until its pool holds `copies`, so that many can play at once without
    // one being made mid-level (a level sizes its effects' pools when it is built).
    void Reserve(engine::GameObject& effect, int copies);

    void visit(engine::Fields& f) override;
    void OnDestroy() override;

private:
    engine::Routine returnLater(engine::Ref<PoolObject> copy, float seconds);
    std::map<const engine::GameObject*, std::unique_ptr<ObjectPool>> pools_;
    engine::Ref<engine::GameObject> container_;
};

}  // namespace game
