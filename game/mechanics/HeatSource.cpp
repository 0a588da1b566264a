/*
 * Sets a Flammable alight when it enters this object's trigger and is not yet burning, then gives
 * it a heat source of its own. That copy can ignite further objects in the same way, which is how
 * fire travels.
 */
#include "game/mechanics/HeatSource.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/World.h"
#include "game/foundation/Logger.h"
#include "game/mechanics/Flammable.h"

namespace game {

FD_COMPONENT(HeatSource);

void HeatSource::visit(engine::Fields& f) { f("heat", heat); }

void HeatSource::Awake() {
    // Contacts reach the components of the shape's own object, so the shape must sit here.
    if (!gameObject()->getComponent<engine::Collider>())
        Logger::LogError(LogTag, gameObject()->path() +
                                     ": a heat source needs a trigger contact shape on its object; it will set nothing on fire.");
}

void HeatSource::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* target = other.gameObject();
    Flammable* flammable = target ? target->getComponent<Flammable>() : nullptr;
    // Heat equal to the requirement is enough: a source of 50 lights an object that needs 50, one
    // of 49 doesn't.
    if (!flammable || flammable->burning || heat < flammable->requiredHeat) return;
    // Marked before the new source appears on the target, so that source finds it already burning
    // and doesn't light it again.
    flammable->setBurning(true);
    engine::GameObject* source = flammable->heatSourceTemplate.get();
    if (!source) source = gameObject();
    engine::GameObject* origin = flammable->heatSourceOrigin.get();
    const engine::Vec3 at = origin ? origin->transform().position() : target->transform().position();
    engine::World::current().instantiate(*source, at, engine::Quat(1, 0, 0, 0), target);
}

}  // namespace game
