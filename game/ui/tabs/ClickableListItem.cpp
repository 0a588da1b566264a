/*
 * Connects a row's button to the callback of its owner. Start subscribes to the click, and a click
 * hands over Index and Data as they are at that moment, so the owner may set or change them and
 * the callback after Start.
 */
#include "game/ui/tabs/ClickableListItem.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

FD_COMPONENT(ClickableListItem);

void ClickableListItem::visit(engine::Fields& f) {
    f("uiButton", uiButton);
    f("Index", Index);
}

engine::Button* ClickableListItem::Button() {
    if (!uiButton) uiButton = getComponent<engine::Button>();
    return uiButton.get();
}

void ClickableListItem::Start() {
    engine::Button* b = Button();
    if (!b) {
        engine::Log::error("[ClickableListItem] " + gameObject()->name + " has no Button component");
        return;
    }
    // Goes through the virtual OnButtonClicked, so a derived row can replace the reaction.
    b->onClick.addListener([this] { OnButtonClicked(); });
}

void ClickableListItem::OnButtonClicked() {
    if (OnListItemClicked) {
        OnListItemClicked(Index, Data);
        return;
    }
    engine::Log::warning("[ClickableListItem] OnListItemClicked has not been set on object " + gameObject()->name);
}

}  // namespace game
