/*
 * Names the menu entries for content and for events, and turns a press of an entry's button into
 * an event. Start hooks the button up, a click reaches onSelectClicked, and the raised event
 * carries the entry's name as its string, so listeners tell entries apart by that text.
 */
#include "game/mechanics/ActionMenuItem.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"

namespace game {

FD_COMPONENT(ActionMenuItem);

std::string_view ActionMenuItem::nameOf(ActionMenuItemId id) {
    switch (id) {
        case ActionMenuItemId::shop: return "shop";
        case ActionMenuItemId::daily_reward: return "daily_reward";
        case ActionMenuItemId::remove_ads: return "remove_ads";
        case ActionMenuItemId::challenge: return "challenge";
        case ActionMenuItemId::settings: return "settings";
        case ActionMenuItemId::trophy: return "trophy";
        case ActionMenuItemId::themes: return "themes";
        case ActionMenuItemId::levels: return "levels";
    }
    // Reached only by a number cast to the enum that matches no case; the click event then carries
    // an empty name.
    return "";
}

void ActionMenuItem::visit(engine::Fields& f) {
    f("btnSelect", btnSelect);
    // These names stand in the order of the enum's values, 0 to 7, and match the words of nameOf;
    // a new entry belongs in all three places.
    f.enumeration("itemId", itemId, {"shop", "daily_reward", "remove_ads", "challenge", "settings", "trophy", "themes", "levels"});
}

void ActionMenuItem::Start() {
    initialPosition = transform().localPosition();
    if (engine::Button* button = btnSelect.get()) {
        // The listener holds a Ref, not a bare this, so a click after the item is gone does
        // nothing.
        engine::Ref<ActionMenuItem> self(this);
        button->onClick.addListener([self] {
            if (ActionMenuItem* item = self.get()) item->onSelectClicked();
        });
    }
}

void ActionMenuItem::onSelectClicked() {
    EventManager::TriggerEvent(GameConstants::MENU_EVENTS::ACTION_MENU_CLICKED,
                               EventParam(nullptr, nullptr, 0, std::string(nameOf(itemId))));
}

}  // namespace game
