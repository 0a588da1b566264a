#pragma once
// The UI options of the command line: --safe-area and --dump-ui.
#include <string>

#include "app/Options.h"
#include "engine/math/Math.h"

namespace engine {
class InputState;
class World;
}  // namespace engine

// Reads "L,T,R,B" (four numbers of reference pixels, none negative, leaving some screen) into
// left, top, right, bottom. Answers false for anything else.
bool parseSafeArea(const std::string& text, engine::Vec4& insets);
// apply: --safe-area into the input state before a run; finish: --dump-ui when it ends.
// Both answer an exit code, 0 to go on.
struct UiOptions {
    static int apply(const Options& o, engine::InputState& input);
    static int finish(const Options& o, const engine::World& world);
};
