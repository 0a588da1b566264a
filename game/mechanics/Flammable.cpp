/*
 * Holds what an object needs to catch fire, announces the moment it does, and leaves an effect
 * where something hits it. The heat comparison and the new heat source are left to HeatSource,
 * which calls setBurning.
 */
#include "game/mechanics/Flammable.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/time/World.h"
#include "game/foundation/EventManager.h"

namespace game {

FD_COMPONENT(Flammable);

void Flammable::visit(engine::Fields& f) {
    f("burning", burning);
    f("heatSourceOrigin", heatSourceOrigin);
    f("heatSourceTemplate", heatSourceTemplate);
    f("impactParticleTemplate", impactParticleTemplate);
    f("requiredHeat", requiredHeat);
    f("impactScaleMultiplier", impactScaleMultiplier);
}

void Flammable::setBurning(bool value) {
    if (!value) return;
    EventParam param;
    param.paramObj = engine::Ref<engine::GameObject>(gameObject());
    // Raised before the flag is set, so a listener that runs during the raise still reads
    // Burning() as false.
    EventManager::TriggerEvent(ON_BURNING, param);
    burning = true;
}

void Flammable::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* effect = impactParticleTemplate.get();
    // The contact list must be checked here because front() on an empty one is undefined.
    if (!effect || collision.contacts.empty()) return;
    engine::GameObject* copy = engine::World::current().instantiate(*effect, collision.contacts.front().point,
                                                                    engine::Quat(1, 0, 0, 0), gameObject());
    engine::Transform& t = copy->transform();
    t.setLocalScale(t.localScale() * impactScaleMultiplier);
}

}  // namespace game
