#pragma once
// Plays a named state on an item's or judge's animation controller; none plays nothing.
#include <string>

namespace engine {
class Animator;
}

namespace game {

void playAnimation(engine::Animator* animator, const std::string& state);

}  // namespace game
