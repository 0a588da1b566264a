#pragma once
// One category of the shop's catalogue: its id (also the key its shop tab asks by) and its items
// in display order.
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "game/economy/ShopItemModel.h"
#include "game/foundation/BaseModel.h"

namespace game {

class ShopCategoryModel : public BaseModel {
public:
    std::string id;
    std::vector<ShopItemModel> items;
    // The name shown on the category's tab.
    std::string title;

    // The title's localisation term, "shop_category_" + id, and the title in the player's language
    // (as written when no table has the term).
    std::string TitleTerm() const { return "shop_category_" + id; }
    std::string DisplayTitle() const;

    void visit(engine::Fields& f);
};

}  // namespace game
