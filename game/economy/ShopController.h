#pragma once
// The shop screen: a panel that slides up from below the screen, one tab per catalogue category
// (its Tabber: tab i shows panel i; the tab of the shown panel cannot be clicked), a header with the buy
// button, and a preview of the selected item. Selecting an owned item makes
// it its category's default; buying pays through GameManager and opens "store" when coins are short.
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ShopContentController.h"
#include "game/economy/ShopItemModel.h"
#include "game/foundation/EventParam.h"
#include "game/ui/tabs/Tabber.h"

namespace game {

class ShopController : public engine::Component {
public:
    // The tab control whose tabs are the categories, in catalogue order.
    engine::Ref<Tabber> tabber;
    float animationDuration = 0.5f;
    engine::Ref<engine::GameObject> headerContainer;
    engine::Ref<engine::Text> txtHeader;
    engine::Ref<engine::Button> btnBuy;
    engine::Vec3 initialPosition{0, 0, 0};
    engine::Vec3 finalPosition{0, 0, 0};
    ShopItemModel* selectedModel = nullptr;  // the catalogue's item
    std::vector<engine::Ref<ShopContentController>> shopContentControllers;
    // The selected item's picture and name.
    engine::Ref<engine::Image> previewImage;
    engine::Ref<engine::Text> txtItemName;

    void Show(std::function<void()> onComplete);
    void Hide(std::function<void()> onComplete);
    int GetSelectedCategoryIndex() const;
    bool IsShown() const { return shown_; }

    void onBuyButtonClicked();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void onTabSelected(int index);
    void onShopCategoryChanged(EventParam& e);
    void onShopItemSelected(EventParam& e);
    void updateHeader(bool equipped, const ShopItemModel* item = nullptr);
    void showPreview(const ShopItemModel* item);
    void slideTo(const engine::Vec3& to, std::function<void()> done);
    bool shown_ = false;
};

}  // namespace game
