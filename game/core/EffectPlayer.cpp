#include "game/core/EffectPlayer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace game {

FD_COMPONENT(EffectPlayer);

void EffectPlayer::Play() {
    gameObject()->setActive(true);
    playing_ = true;
}

void EffectPlayer::Stop() {
    playing_ = false;
    gameObject()->setActive(false);
}

}  // namespace game
