#include "engine/ui/Screen.h"

#include "engine/time/World.h"

namespace engine {

float Screen::width() { return World::current().input.screenSize.x; }
float Screen::height() { return World::current().input.screenSize.y; }
Vec2 Screen::size() { return World::current().input.screenSize; }
Rect Screen::safeArea() {
    const Vec4& a = World::current().input.safeArea;
    return {a.x, a.y, a.z, a.w};
}
float Screen::dpi() { return World::current().input.dpi; }

}  // namespace engine
