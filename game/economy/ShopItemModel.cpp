/*
 * Names the item's fields for the engine's visitor; ShopManager's numbering replaces whatever id
 * and categoryIndex held.
 */
#include "game/economy/ShopItemModel.h"

namespace game {

void ShopItemModel::visit(engine::Fields& f) {
    f("id", id);
    f("categoryIndex", categoryIndex);
    f("amount", amount);
    f("price_coin", price_coin);
    f("icon", icon);
    f("material", material);
    f("mesh", mesh);
    f("preview", preview);
    f("title", title);
}

}  // namespace game
