#pragma once
// One category panel of the shop: lists the tiles of the category `categoryId`, rebuilt on Refresh.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ToggleGroup.h"
#include "game/economy/ShopItem.h"

namespace game {

class ShopContentController : public engine::Component {
public:
    engine::Ref<engine::GameObject> contentContainer;
    engine::Ref<engine::ToggleGroup> toggleGroup;
    engine::Ref<ShopItem> shopItem;  // the tile template
    std::string categoryId;

    void Refresh();

    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
