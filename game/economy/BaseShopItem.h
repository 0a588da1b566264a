#pragma once
// A shop tile's wiring: its select button calls `delegateSelected` with the tile's item.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/economy/ShopItemModel.h"

namespace game {

class BaseShopItem : public engine::Component {
public:
    using onShopItemSelected = std::function<void(ShopItemModel* item)>;

    ShopItemModel* model = nullptr;  // the catalogue's item; the catalogue outlives the tiles
    onShopItemSelected delegateSelected;
    engine::Ref<engine::Button> btnSelect;

    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
