/*
 * Holds the character's state and, when it is set to idle or dead, stops the path follower that
 * Awake found among the ancestors.
 */
#include "game/runner/Player.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/runner/PathFollower.h"

namespace game {

FD_COMPONENT(Player);

void Player::visit(engine::Fields& f) { f.enumeration("state", state, {"idle", "run", "dead"}); }

void Player::Awake() { follower = gameObject()->getComponentInParent<PathFollower>(true); }

void Player::setState(States s) {
    state = s;
    StateController();
}

void Player::StateController() {
    // Run leaves the speed alone, so a stopped follower stays at 0 until other code sets
    // followSpeed.
    if (state == States::idle || state == States::dead)
        if (PathFollower* f = follower.get()) f->followSpeed = 0;
}

}  // namespace game
