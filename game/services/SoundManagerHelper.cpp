/*
 * Connects content reactions to SoundManager. Both reactions look for the helper on the object
 * they run on, and both paths end in a single, non-looping play; PlayRandom first picks an id from
 * randomList.
 */
#include "game/services/SoundManagerHelper.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ReactionList.h"
#include "engine/platform/Random.h"
#include "game/services/SoundManager.h"

namespace game {

FD_COMPONENT(SoundManagerHelper);

namespace {
// Reaction-list operations, so content can bind them to buttons and other callbacks.
const bool operations = [] {
    engine::ReactionList::define("SoundManagerHelper.Play", [](engine::GameObject& g, const engine::Json& args) {
        // A missing helper, an empty argument list or a first argument that is not text makes the
        // reaction do nothing.
        if (auto* h = g.getComponent<SoundManagerHelper>(); h && !args.empty() && args[0].is_string()) h->Play(args[0].get<std::string>());
    });
    engine::ReactionList::define("SoundManagerHelper.PlayRandom", [](engine::GameObject& g, const engine::Json&) {
        if (auto* h = g.getComponent<SoundManagerHelper>()) h->PlayRandom();
    });
    return true;
}();
}  // namespace

void SoundManagerHelper::visit(engine::Fields& f) { f("randomList", randomList); }

void SoundManagerHelper::Play(const std::string& soundName) {
    if (SoundManager* s = SoundManager::InstanceIfExists()) s->Play(soundName);
}

void SoundManagerHelper::PlayRandom() {
    if (randomList.empty()) return;
    // Relies on range excluding its upper bound: with 3 ids the index has to be 0, 1 or 2.
    Play(randomList[static_cast<size_t>(engine::Random::range(0, static_cast<int>(randomList.size())))]);
}

}  // namespace game
