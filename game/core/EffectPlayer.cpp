/*
 * Looks the particles up anew on each Play and Stop; without any, both still switch the object and
 * the flag. Nothing else here changes the flag, even when the particles run out.
 */
#include "game/core/EffectPlayer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace game {

FD_COMPONENT(EffectPlayer);

engine::ParticleSystem* EffectPlayer::particles() const {
    return gameObject()->getComponentInChildren<engine::ParticleSystem>(true);
}

void EffectPlayer::Play() {
    gameObject()->setActive(true);
    if (engine::ParticleSystem* p = particles()) p->play();
    playing_ = true;
}

void EffectPlayer::Stop() {
    playing_ = false;
    if (engine::ParticleSystem* p = particles()) p->stop();
    gameObject()->setActive(false);
}

}  // namespace game
