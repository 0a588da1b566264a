/*
 * Copies the slot's colour to the Graphic found in Awake; without a Graphic, a theme change does
 * nothing.
 */
#include "game/economy/ThemeColorBehaviour.h"

#include "engine/content/ComponentRegistry.h"

namespace game {

FD_COMPONENT(ThemeColorBehaviour);

void ThemeColorBehaviour::Awake() { graphic = getComponent<engine::Graphic>(); }

void ThemeColorBehaviour::SetTheme(const ThemeManager::ThemeItem& themeItem) {
    if (engine::Graphic* g = graphic.get()) g->color = themeItem.color;
}

}  // namespace game
