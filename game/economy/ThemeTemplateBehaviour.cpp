/*
 * Swaps the decoration when the theme changes: the previous copy is destroyed and its reference
 * cleared first, so a theme without a template leaves none behind.
 */
#include "game/economy/ThemeTemplateBehaviour.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/time/World.h"

namespace game {

FD_COMPONENT(ThemeTemplateBehaviour);

void ThemeTemplateBehaviour::SetTheme(const ThemeManager::ThemeItem& themeItem) {
    if (engine::GameObject* old = instantiatedObj.get()) engine::destroy(old);
    instantiatedObj = nullptr;
    if (engine::GameObject* t = themeItem.templateObject.get())
        instantiatedObj = engine::World::current().instantiate(*t, gameObject(), false);
}

}  // namespace game
