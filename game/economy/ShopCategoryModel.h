#pragma once
// One category of the shop's catalogue: its id (also the key its shop tab asks by) and its items
// in display order.
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "game/core/BaseModel.h"
#include "game/economy/ShopItemModel.h"

namespace game {

class ShopCategoryModel : public BaseModel {
public:
    std::string id;
    std::vector<ShopItemModel> items;
    // The name shown on the category's tab.
    std::string title;

    void visit(engine::Fields& f);
};

}  // namespace game
