/*
 * Fills one shop tile from its model and keeps it current. Start sets the price and picture and
 * turns on the tile of the category's default, while onSelected turns a selection into an event
 * for the shop panel. Update asks ShopManager about ownership every frame, so a purchase shows on
 * the tile without a message to it.
 */
#include "game/economy/ShopItem.h"

#include "engine/content/ComponentRegistry.h"
#include "game/economy/ShopManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"

namespace game {

FD_COMPONENT(ShopItem);

void ShopItem::visit(engine::Fields& f) {
    BaseShopItem::visit(f);
    f("priceContainer", priceContainer);
    f("selectedBorder", selectedBorder);
    f("checkContainer", checkContainer);
    f("imgIcon", imgIcon);
    f("txtPrice", txtPrice);
    f("toggle", toggle);
    f("player", player);
}

void ShopItem::Start() {
    BaseShopItem::Start();
    // Both pictures start hidden, so an item with neither mesh nor icon shows none. When it has
    // both, the mesh wins.
    if (engine::Image* icon = imgIcon.get()) icon->gameObject()->setActive(false);
    if (engine::GameObject* figure = player.get()) figure->setActive(false);
    if (model) {
        if (engine::Text* price = txtPrice.get()) price->setText(std::to_string(model->price_coin));
        if (model->mesh) {
            if (engine::GameObject* figure = player.get()) figure->setActive(true);
        } else if (model->icon) {
            if (engine::Image* icon = imgIcon.get()) {
                icon->sprite = model->icon;
                icon->gameObject()->setActive(true);
            }
        }
        ShopManager* shop = ShopManager::InstanceIfExists();
        if (shop && shop->getCategoryDefault(model->categoryIndex) == model->id) setAsDefault();
    }
    // Set last, so the default tile is turned on above before onSelected can be reached through
    // this delegate.
    delegateSelected = [this](ShopItemModel* item) { onSelected(item); };
}

void ShopItem::Update() {
    engine::Toggle* t = toggle.get();
    ShopManager* shop = ShopManager::InstanceIfExists();
    if (!t || !model || model->id.empty() || !shop) return;
    const bool owned = shop->IsShopItemBought(model);
    const bool on = t->isOn();
    // Each part is switched only when its state differs, which avoids a setActive call every
    // frame.
    if (engine::GameObject* g = selectedBorder.get(); g && g->activeSelf() != on) g->setActive(on);
    // The check marks the item the category wears, also while another tile is looked at.
    const bool equipped = owned && shop->GetEquippedItem(model->categoryIndex) == model;
    // `equipped` compares addresses, so `model` must point at the catalogue's own item and not at
    // a copy.
    if (engine::GameObject* g = checkContainer.get(); g && g->activeSelf() != equipped) g->setActive(equipped);
    // The price must show exactly while the item is not owned, so equal flags mean the container
    // has to flip.
    if (engine::GameObject* g = priceContainer.get(); g && g->activeSelf() == owned) g->setActive(!owned);
}

void ShopItem::setAsDefault() {
    if (engine::Toggle* t = toggle.get()) t->setIsOn(true);
}

void ShopItem::setToogleGroup(engine::ToggleGroup* group) {
    if (engine::Toggle* t = toggle.get()) t->setGroup(group);
}

void ShopItem::onSelected(ShopItemModel* item) {
    // The toggle goes on first, so listeners to the event already find this tile chosen.
    if (engine::Toggle* t = toggle.get()) t->setIsOn(true);
    EventManager::TriggerEvent(GameConstants::MENU_EVENTS::SHOP_ITEM_SELECTED, EventParam(item, nullptr));
}

}  // namespace game
