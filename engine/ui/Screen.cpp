#include "engine/ui/Screen.h"

#include "engine/time/World.h"

namespace engine {

namespace {
// Outside a running world (building content) the headless screen stands in.
const InputState& state() {
    static const InputState headless;
    return World::exists() ? World::current().input : headless;
}
}  // namespace

float Screen::width() { return state().screenSize.x; }
float Screen::height() { return state().screenSize.y; }
Vec2 Screen::size() { return state().screenSize; }
Rect Screen::safeArea() {
    const Vec4& a = state().safeArea;
    return {a.x, a.y, a.z, a.w};
}
float Screen::dpi() { return state().dpi; }

}  // namespace engine
