/*
 * Runs the shop panel through events: a tab or tile raises one, the handlers here update the
 * preview and header, and the buy button acts on selectedModel, the item last selected.
 * ShopManager holds what is owned and equipped, and this class asks it each time instead of
 * keeping a copy. Awake has to run before Show or Hide, since it sets the two positions they slide
 * between. Start gathers the content panels that Show refreshes.
 */
#include "game/economy/ShopController.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/economy/PurchaseCelebration.h"
#include "game/economy/ShopManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/menus/MainScreen.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/text/LocalizedText.h"

namespace game {

FD_COMPONENT(ShopController);

void ShopController::visit(engine::Fields& f) {
    f("tabber", tabber);
    f("animationDuration", animationDuration);
    f("headerContainer", headerContainer);
    f("txtHeader", txtHeader);
    f("btnBuy", btnBuy);
    f("previewImage", previewImage);
    f("txtItemName", txtItemName);
}

namespace {
engine::Vec2 xy(const engine::Vec3& v) { return {v.x, v.y}; }
}  // namespace

void ShopController::Awake() {
    engine::RectTransform& rect = engine::RectTransform::of(*gameObject());
    const engine::Vec2 at = rect.anchoredPosition();
    initialPosition = {at.x, at.y, 0};
    // Hidden below the screen: one screen height down.
    engine::GameObject* up = gameObject()->parent();
    const engine::RectTransform* parent = up ? up->getComponent<engine::RectTransform>() : nullptr;
    // Without a parent rectangle a height of 1920 is assumed. A panel laid out at (0, 0) then
    // waits at (0, -1920); x stays the same, so the slide is vertical.
    const float screenHeight = parent ? parent->rect().height : 1920.0f;
    finalPosition = {at.x, -screenHeight, 0};
    rect.setAnchoredPosition(xy(finalPosition));
    // A shop screen the shop manager does not know yet is the one it shows.
    if (ShopManager* shop = ShopManager::InstanceIfExists(); shop && !shop->shopController) shop->shopController = this;
    engine::Ref<ShopController> self(this);
    if (Tabber* t = tabber.get())
        t->delegate_selected = [self](int panel) {
            if (ShopController* c = self.get()) c->onTabSelected(panel);
        };
}

void ShopController::OnEnable() {
    EventManager::StartListening(GameConstants::MENU_EVENTS::SHOP_CATEGORY_CHANGED, this, &ShopController::onShopCategoryChanged);
    EventManager::StartListening(GameConstants::MENU_EVENTS::SHOP_ITEM_SELECTED, this, &ShopController::onShopItemSelected);
}

// Undoes OnEnable call for call, so a disabled shop hears neither event and enabling it again does
// not leave the handlers registered twice.
void ShopController::OnDisable() {
    EventManager::StopListening(GameConstants::MENU_EVENTS::SHOP_CATEGORY_CHANGED, this, &ShopController::onShopCategoryChanged);
    EventManager::StopListening(GameConstants::MENU_EVENTS::SHOP_ITEM_SELECTED, this, &ShopController::onShopItemSelected);
}

void ShopController::Start() {
    if (engine::GameObject* header = headerContainer.get()) header->setActive(false);
    engine::Ref<ShopController> self(this);
    if (engine::Button* buy = btnBuy.get())
        buy->onClick.addListener([self] {
            if (ShopController* c = self.get()) c->onBuyButtonClicked();
        });
    shopContentControllers.clear();
    // Inactive panels are gathered as well, so that Show also refreshes the tabs that are not in
    // front.
    for (ShopContentController* c : gameObject()->getComponentsInChildren<ShopContentController>(true))
        shopContentControllers.emplace_back(c);
    updateHeader(true);
}

// Switches the header between its two states: the plain text when there is nothing to buy, or the
// buy button with the price. `item` serves only the price label, which keeps its old text when
// `item` is null.
void ShopController::updateHeader(bool equipped, const ShopItemModel* item) {
    engine::Button* buy = btnBuy.get();
    engine::Text* header = txtHeader.get();
    if (equipped) {
        if (buy) buy->gameObject()->setActive(false);
        if (header) header->gameObject()->setActive(true);
        return;
    }
    if (buy) {
        buy->gameObject()->setActive(true);
        if (engine::Text* label = buy->gameObject()->getComponentInChildren<engine::Text>(true); label && item)
            LocalizedText::Show(label, "shop_buy", {{"PRICE", std::to_string(item->price_coin)}});
    }
    if (header) header->gameObject()->setActive(false);
}

// Shows the larger preview, or the icon when the item has none, and hides the picture when it has
// neither. A null item clears both picture and name.
void ShopController::showPreview(const ShopItemModel* item) {
    if (engine::Image* picture = previewImage.get()) {
        picture->sprite = item ? (item->preview ? item->preview : item->icon) : nullptr;
        picture->gameObject()->setActive(item && picture->sprite);
    }
    if (engine::Text* name = txtItemName.get()) name->setText(item ? item->DisplayTitle() : "");
}

void ShopController::slideTo(const engine::Vec3& to, std::function<void()> done) {
    engine::RectTransform* rect = gameObject()->getComponent<engine::RectTransform>();
    // A slide still in progress is dropped first; otherwise a Show during a Hide would leave two
    // tweens pulling the panel in opposite directions.
    engine::Tween::killAll(gameObject());
    engine::Tween::anchorPos(
        engine::Ref<engine::Object>(gameObject()), [rect] { return rect->anchoredPosition(); },
        [rect](engine::Vec2 v) { rect->setAnchoredPosition(v); }, xy(to), animationDuration)
        ->onComplete(std::move(done));
}

void ShopController::Show(std::function<void()> onComplete) {
    gameObject()->setActive(true);
    for (auto& c : shopContentControllers)
        if (ShopContentController* content = c.get()) content->Refresh();
    gameObject()->setActive(true);
    // Set only after the refresh: onTabSelected names the category in a popup only while this is
    // true, so a tab selected while a hidden shop is being set up stays quiet.
    shown_ = true;
    // The tiles start their own selection; the preview follows the active category's default.
    if (ShopManager* shop = ShopManager::InstanceIfExists()) showPreview(shop->GetEquippedItem(GetSelectedCategoryIndex()));
    engine::Ref<ShopController> self(this);
    // The header appears only once the panel has arrived; Start and Hide are what switch it off.
    slideTo(initialPosition, [self, onComplete = std::move(onComplete)] {
        if (ShopController* c = self.get())
            if (engine::GameObject* header = c->headerContainer.get()) header->setActive(true);
        if (onComplete) onComplete();
    });
}

void ShopController::Hide(std::function<void()> onComplete) {
    if (engine::GameObject* header = headerContainer.get()) header->setActive(false);
    // Hide may be called on a shop that is already down; the home menus are then left alone.
    bool wasShown = shown_;
    shown_ = false;
    if (wasShown) MainScreen::MenusBackIfHome();  // opening the shop put the home menus away
    engine::Ref<ShopController> self(this);
    // The object is switched off only when the slide is over, or the panel would vanish at once.
    // The caller's callback runs just before that.
    slideTo(finalPosition, [self, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        if (ShopController* c = self.get()) c->gameObject()->setActive(false);
    });
}

int ShopController::GetSelectedCategoryIndex() const { return tabber ? tabber->activePanel : 0; }

// Raises the event for whatever index comes in, and checks the range only for the popup.
// GetEquippedItem returns null for an index outside the catalogue, which clears the preview.
void ShopController::onTabSelected(int index) {
    EventParam e;
    e.paramInt = index;
    EventManager::TriggerEvent(GameConstants::MENU_EVENTS::SHOP_CATEGORY_CHANGED, e);
    // A tab the player picks names its category for a moment (not the first tab the shop sets up).
    ShopManager* shop = ShopManager::InstanceIfExists();
    if (!shown_ || !shop || index < 0 || index >= static_cast<int>(shop->Categories().size())) return;
    if (PopupManager* popups = PopupManager::InstanceIfExists())
        popups->Show(std::string(GameConstants::nameOf(GameConstants::PopupId::category)), PopupData{shop->Categories()[index].DisplayTitle()});
}

void ShopController::onShopCategoryChanged(EventParam& e) {
    // The new category opens on its equipped item, so there is nothing to buy yet. selectedModel
    // is not changed here; the buy button stays away until a tile is selected and sets it.
    updateHeader(true);
    if (ShopManager* shop = ShopManager::InstanceIfExists()) showPreview(shop->GetEquippedItem(e.paramInt));
}

void ShopController::onShopItemSelected(EventParam& e) {
    // The cast gives null when the event carries no model or one that is not a shop item, and a
    // null clears the preview.
    selectedModel = dynamic_cast<ShopItemModel*>(e.model);
    showPreview(selectedModel);
    ShopManager* shop = ShopManager::InstanceIfExists();
    if (!shop) return;
    if (!shop->IsShopItemBought(selectedModel)) {
        updateHeader(false, selectedModel);
        return;
    }
    updateHeader(true);
    // Selecting an owned item equips it. An item with price 0 counts as owned, so it can be
    // equipped without a purchase.
    if (selectedModel) shop->setCategoryDefault(selectedModel->categoryIndex, selectedModel->id);
}

void ShopController::onBuyButtonClicked() {
    ShopItemModel* item = selectedModel;
    if (!item) return;
    GameManager* game = GameManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    if (!game || !shop) return;
    // A balance equal to the price is enough: 100 coins buy an item at 100, while 99 open the
    // store popup and leave coins and items as they were.
    if (game->NumCoins < item->price_coin) {
        if (PopupManager* popups = PopupManager::Instance()) popups->Show(std::string(GameConstants::nameOf(GameConstants::PopupId::store)));
        return;
    }
    // Owned first: paying saves the game, and the saved coins must never be gone without the item.
    shop->BuyShopItem(item);
    shop->setCategoryDefault(item->categoryIndex, item->id);
    // The price goes in as a negative amount: an item at 150 adds -150 coins.
    game->AddCoins(-item->price_coin, item->id);
    updateHeader(true);
    // The burst is centred on the preview picture; without one the purchase stands and only the
    // celebration is left out.
    if (engine::RectTransform* place = previewImage ? &engine::RectTransform::of(*previewImage->gameObject()) : nullptr)
        PurchaseCelebration::At(*place);
}

}  // namespace game
