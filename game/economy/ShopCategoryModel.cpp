/*
 * Binds a shop category's fields to their content keys.
 */
#include "game/economy/ShopCategoryModel.h"

namespace game {

void ShopCategoryModel::visit(engine::Fields& f) {
    f("id", id);
    f("items", items);
    f("title", title);
}

}  // namespace game
