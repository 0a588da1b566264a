#pragma once
// One tile of the shop: the item's icon (or its 3D figure), its price while not owned, a border
// while selected and a check mark while owned and selected. Selecting it raises SHOP_ITEM_SELECTED.
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/economy/BaseShopItem.h"

namespace game {

class ShopItem : public BaseShopItem {
public:
    engine::Ref<engine::GameObject> priceContainer;
    engine::Ref<engine::GameObject> selectedBorder;
    engine::Ref<engine::GameObject> checkContainer;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::GameObject> player;  // 3D preview figure for items with a mesh

    void setAsDefault();
    void setToogleGroup(engine::ToggleGroup* group);
    void onSelected(ShopItemModel* item);

    void visit(engine::Fields& f) override;
    void Start() override;
    void Update() override;
};

}  // namespace game
