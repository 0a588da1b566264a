/*
 * Copies a particle burst into the world on a key release or a content reaction, and paints it
 * before its particles hit anything. Both ways in end at Spawn, which gives the particle system
 * one colour and hands the whole colour list to the copy's SplatParticle, so flying paint and the
 * splats it leaves draw on the same set.
 */
#include "game/mechanics/Spawner.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/ReactionList.h"
#include "engine/input/Input.h"
#include "engine/time/World.h"
#include "game/foundation/Logger.h"
#include "game/mechanics/SplatParticle.h"

namespace game {

FD_COMPONENT(Spawner);

namespace {
// Buttons shoot a burst too, for players without a keyboard.
const bool spawnOperation = [] {
    // Runs on the object the reaction is given, and does nothing if that object has no Spawner.
    engine::ReactionList::define("Spawner.Spawn", [](engine::GameObject& g, const engine::Json&) {
        if (Spawner* s = g.getComponent<Spawner>()) s->Spawn();
    });
    return true;
}();
}  // namespace

void Spawner::visit(engine::Fields& f) { f("splashParticle", splashParticle); }

void Spawner::Start() {
    colors = {engine::Color(1, 0, 0, 1), engine::Color(0, 1, 1, 1)};
    if (!splashParticle)
        Logger::LogError(LogTag, gameObject()->path() + ": no splashParticle template is set; it will spawn no paint.");
}

void Spawner::Update() {
    if (engine::Input::keyUp(engine::Key::S)) Spawn();
}

void Spawner::Spawn() {
    engine::GameObject* burst = splashParticle.get();
    if (!burst) return;
    engine::GameObject* copy = engine::World::current().instantiate(*burst, transform().position(), engine::Quat(1, 0, 0, 0));
    // Indexing the first colour relies on `colors` never being empty: it is built with two entries
    // and Start sets two.
    if (auto* particles = copy->getComponent<engine::ParticleSystem>()) particles->startColor = colors[0];
    if (auto* splats = copy->getComponent<SplatParticle>()) splats->setColors(colors);
}

}  // namespace game
