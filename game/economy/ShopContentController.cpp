/*
 * Fills one shop panel with tiles copied from a template, one for each item ShopManager lists
 * under the panel's category. It runs on Start and again whenever Refresh is called, replacing the
 * old tiles completely.
 */
#include "game/economy/ShopContentController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/time/World.h"
#include "game/economy/ShopManager.h"

namespace game {

FD_COMPONENT(ShopContentController);

void ShopContentController::visit(engine::Fields& f) {
    f("contentContainer", contentContainer);
    f("toggleGroup", toggleGroup);
    f("shopItem", shopItem);
    f("categoryId", categoryId);
}

void ShopContentController::Start() { Refresh(); }

void ShopContentController::Refresh() {
    engine::GameObject* container = contentContainer.get();
    ShopItem* tileTemplate = shopItem.get();
    ShopManager* shop = ShopManager::InstanceIfExists();
    // Checked before anything is removed, so a missing reference leaves the existing tiles in
    // place.
    if (!container || !tileTemplate || !shop) return;
    // Off the layout at once, gone at the end of the frame.
    for (int i = container->childCount() - 1; i >= 0; --i) {
        engine::GameObject* old = container->child(i);
        old->setActive(false);
        engine::destroy(old);
    }
    const std::vector<ShopItemModel*> items = shop->GetCategoryItems(categoryId);
    for (size_t i = 0; i < items.size(); ++i) {
        engine::GameObject* copy = engine::instantiate(*tileTemplate->gameObject(), container, false);
        // The template may itself be kept inactive, so the copy is switched on explicitly.
        copy->setActive(true);
        ShopItem* tile = copy->getComponent<ShopItem>();
        if (!tile) continue;
        tile->setToogleGroup(toggleGroup.get());
        // The tile gets a pointer to the shop's item, not a copy, so the item must outlive the
        // tile.
        tile->model = items[i];
        if (i == 0) tile->setAsDefault();
    }
}

}  // namespace game
