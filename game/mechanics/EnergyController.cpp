/*
 * Registers a component whose one value, energy, is exposed as a field.
 */
#include "game/mechanics/EnergyController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace game {

FD_COMPONENT(EnergyController);

void EnergyController::visit(engine::Fields& f) { f("energy", energy); }

}  // namespace game
