/*
 * Ties a sound to a button for the life of the component: Awake registers a click listener,
 * OnDestroy takes it off again.
 */
#include "game/services/ButtonSound.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "game/services/SoundManager.h"

namespace game {

FD_COMPONENT(ButtonSound);

void ButtonSound::visit(engine::Fields& f) { f("soundId", soundId); }

void ButtonSound::Awake() {
    auto* button = getComponent<engine::Button>();
    if (!button) return;
    listener_ = button->onClick.addListener([this] {
        // Looked up at each click, so a SoundManager may appear or vanish after Awake; without one
        // the click is silent.
        if (SoundManager* s = SoundManager::InstanceIfExists()) s->Play(soundId);
    });
}

void ButtonSound::OnDestroy() {
    // The listener captures this, so it must not outlive the component. A listener_ of 0 means
    // that Awake registered none.
    if (auto* button = getComponent<engine::Button>(); button && listener_) button->onClick.removeListener(listener_);
}

}  // namespace game
