/*
 * Forwards the content-defined sound id of each lifecycle callback to SoundManager; an empty id
 * keeps that callback silent.
 */
#include "game/services/SoundEffector.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "game/services/SoundManager.h"

namespace game {

FD_COMPONENT(SoundEffector);

void SoundEffector::visit(engine::Fields& f) {
    f("onStart", onStart);
    f("onDestroy", onDestroy);
    f("onEnable", onEnable);
    f("onDisable", onDisable);
}

void SoundEffector::play(const std::string& id) {
    if (id.empty()) return;
    // Without a manager the sound is simply skipped.
    if (SoundManager* s = SoundManager::InstanceIfExists()) s->Play(id);
}

}  // namespace game
