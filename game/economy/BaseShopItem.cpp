/*
 * Forwards a click on the select button to delegateSelected; callback and item are read at click
 * time, so both may be set after Start.
 */
#include "game/economy/BaseShopItem.h"

namespace game {

void BaseShopItem::visit(engine::Fields& f) { f("btnSelect", btnSelect); }

void BaseShopItem::Start() {
    engine::Ref<BaseShopItem> self(this);
    if (engine::Button* b = btnSelect.get())
        b->onClick.addListener([self] {
            BaseShopItem* tile = self.get();
            if (tile && tile->delegateSelected) tile->delegateSelected(tile->model);
        });
}

}  // namespace game
