/*
 * Each call goes to its hook when one is set, otherwise to the sound manager if one exists. The
 * hooks are checked separately, so setting one leaves the other call on the manager.
 */
#include "game/runner/RunnerSound.h"

#include "game/services/SoundManager.h"

namespace game {

void RunnerSound::Play(const std::string& id, bool loop, float delay) {
    if (play) {
        play(id, loop, delay);
    } else if (SoundManager* sounds = SoundManager::InstanceIfExists()) {
        sounds->Play(id, loop, delay);
    }
}

void RunnerSound::Stop(const std::string& id) {
    if (stop) {
        stop(id);
    } else if (SoundManager* sounds = SoundManager::InstanceIfExists()) {
        sounds->Stop(id);
    }
}

}  // namespace game
