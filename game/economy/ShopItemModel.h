#pragma once
// One purchasable item of the shop's catalogue. Its id and category index are given at start-up
// from its position in the catalogue (ShopManager), so content need not set them.
#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Sprite.h"
#include "game/foundation/BaseModel.h"

namespace game {

class ShopItemModel : public BaseModel {
public:
    std::string id;
    int categoryIndex = 0;
    int amount = 1;
    int price_coin = 0;  // 0: free, counts as owned
    engine::SpritePtr icon;
    // What the item puts on the level when it is its category's default (see EquippedLook).
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Mesh> mesh;
    // The larger picture the shop shows for the selected item.
    engine::SpritePtr preview;
    // The name shown in the shop.
    std::string title;

    // The name's localisation term: "shop_item_" + the title in lower case with '_' for spaces
    // ("Peach Linen": "shop_item_peach_linen").
    std::string TitleTerm() const;
    // The name in the player's language, or the title as written when no table has the term.
    std::string DisplayTitle() const;

    void visit(engine::Fields& f);
};

}  // namespace game
