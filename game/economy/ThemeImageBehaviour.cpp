/*
 * Caches the object's Image in Awake and gives it the slot's picture when a theme is applied;
 * without an Image it logs an error and applying does nothing.
 */
#include "game/economy/ThemeImageBehaviour.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/Logger.h"

namespace game {

FD_COMPONENT(ThemeImageBehaviour);

void ThemeImageBehaviour::Awake() {
    image = getComponent<engine::Image>();
    if (!image) Logger::LogError(className(), "There is no Image attached to the object " + gameObject()->name);
}

void ThemeImageBehaviour::SetTheme(const ThemeManager::ThemeItem& themeItem) {
    if (engine::Image* i = image.get()) i->sprite = themeItem.image;
}

}  // namespace game
