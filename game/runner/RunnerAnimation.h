#pragma once
// Plays a named state on an item's or judge's animation controller; none plays nothing.
#include <string_view>

namespace engine {
class Animator;
}

namespace game {

void playAnimation(engine::Animator* animator, std::string_view state);

}  // namespace game
