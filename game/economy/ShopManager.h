#pragma once
// The shop's data: the catalogue (content), the ids of the items the player owns, and per category
// the item chosen as that category's default (the equipped item). Gives every catalogue item its
// id from its position at start-up and keeps the record "shop_manager" in the save document.
// Coins are not kept here: the buyer pays through GameManager first.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/economy/ShopCategoryModel.h"
#include "game/economy/ShopItemModel.h"
#include "game/foundation/ISaveable.h"
#include "game/foundation/SingletonComponent.h"

namespace game {

class ShopController;

class ShopManager : public SingletonComponent<ShopManager>, public ISaveable {
public:
    static constexpr const char* LogTag = "ShopManager";

    // Content fields.
    bool debugUnlockAllItems = false;  // development builds only
    std::vector<ShopCategoryModel> categories;
    // The shop screen; a shop screen made without one set attaches itself.
    engine::Ref<ShopController> shopController;

    // State. Owned ids keep the order they were first added in, so the record is stable.
    std::vector<std::string> unlockedShopItems;
    std::map<int, std::string> categoryDefaults;

    ShopManager() { dontDestroyOnLoad = false; }

    // ISaveable
    std::string SaveId() const override { return "shop_manager"; }
    engine::Json Save() override;
    bool LoadSave();

    std::vector<ShopCategoryModel>& Categories() { return categories; }
    bool Debug_UnlockAllItems() const;
    std::vector<ShopItemModel*> GetCategoryItems(const std::string& categoryId);
    std::optional<std::string> getCategoryDefault(int categoryIndex) const;
    void setCategoryDefault(int categoryIndex, const std::string& itemId);
    bool IsShopItemBought(const ShopItemModel* item) const;
    void BuyShopItem(const ShopItemModel* item);
    ShopItemModel* GetNextAvailableShopItem();
    ShopItemModel* GetShopItemModel(const std::string& itemId);
    int GetSelectedCategoryIndex() const;
    // Slide the attached shop screen in or out; nothing (and no handler call) without one.
    void Show(std::function<void()> onComplete);
    void Hide(std::function<void()> onComplete);

    // The item a level shows for a category: its default when that is a catalogue item of the
    // category that the player owns, else the category's first owned item; none for an empty
    // category or an index outside the catalogue.
    ShopItemModel* GetEquippedItem(int categoryIndex);
    int CategoryIndexOf(const std::string& categoryId) const;
    bool owns(const std::string& itemId) const;

    void visit(engine::Fields& f) override;
    void Awake() override;

private:
    void numberCatalogue();
    void checkDefaults();
    bool created_ = false;
};

}  // namespace game
