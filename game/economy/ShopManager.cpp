/*
 * Holds the catalogue and the player's record of it: the owned items and each category's default.
 * Awake numbers the catalogue, reads the saved record against those ids and drops defaults that do
 * not hold. After that BuyShopItem and setCategoryDefault change the record in memory, and Save
 * turns it into JSON. Show and Hide pass through to the shop panel. Item pointers handed out lead
 * into the catalogue's vectors, so these must not grow or shrink while such pointers are in use.
 */
#include "game/economy/ShopManager.h"

#include <algorithm>
#include <unordered_set>

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "game/economy/ShopController.h"
#include "game/foundation/Logger.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/screens/ScreenManager.h"

namespace game {

FD_COMPONENT(ShopManager);

namespace {
// The shop panel lies over the current screen: back closes it before leaving the screen.
const bool backKey = [] {
    // Registered during static initialisation, so the manager is looked up at each key press
    // instead of being captured. True means the press was used up here; false leaves it to the
    // screen.
    ScreenManager::setBackOverScreen([] {
        ShopManager* shop = ShopManager::InstanceIfExists();
        ShopController* panel = shop ? shop->shopController.get() : nullptr;
        // IsShown turns false as soon as the panel starts to slide down, so a second press during
        // the slide goes to the screen.
        if (panel && panel->IsShown()) {
            shop->Hide({});
            return true;
        }
        return false;
    });
    return true;
}();
}  // namespace

void ShopManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("debugUnlockAllItems", debugUnlockAllItems);
    f("categories", categories);
    f("shopController", shopController);
}

void ShopManager::Awake() {
    dontDestroyOnLoad = false;
    // A second manager stays inert: it must not save a rival record.
    if (!registerInstance()) return;
    if (SaveManager* store = SaveManager::Instance()) store->Register(*this);
    unlockedShopItems.clear();
    categoryDefaults.clear();
    numberCatalogue();  // the ids the record is read against
    LoadSave();
    // Comes last because it needs both the numbered catalogue and the owned list that LoadSave has
    // just filled.
    checkDefaults();
}

// Builds each id from the category's id and the item's place: the third item of a category "hats"
// becomes "hats_2". Saved records hold these ids, so inserting or reordering items changes what an
// existing record refers to; adding at the end does not.
void ShopManager::numberCatalogue() {
    for (size_t i = 0; i < categories.size(); ++i) {
        ShopCategoryModel& category = categories[i];
        for (size_t j = 0; j < category.items.size(); ++j) {
            category.items[j].id = category.id + "_" + std::to_string(j);
            category.items[j].categoryIndex = static_cast<int>(i);
        }
    }
}

// Reads the record piece by piece: a bad element is skipped with a warning and the rest is kept.
// Without a store, a record or an object at its top it returns false and leaves both lists as they
// were, which after Awake's clearing means that only free items count as owned.
bool ShopManager::LoadSave() {
    SaveManager* store = SaveManager::Instance();
    if (!store) return false;
    std::optional<engine::Json> record = store->LoadSave(*this);
    if (!record) return false;
    if (!record->is_object()) {
        Logger::LogWarning(LogTag, "The saved record is not an object; starting with no owned items");
        return false;
    }
    if (engine::json::has(*record, "unlocked_items") && !engine::json::member(*record, "unlocked_items").is_array()) {
        Logger::LogWarning(LogTag, "\"unlocked_items\" is not an array; no owned items were read");
        store->noteDamagedValue(SaveId(), "unlocked_items is not an array");
    }
    // Read in one pass (a set of what is already taken): a long list costs its length, not its square.
    std::unordered_set<std::string> taken(unlockedShopItems.begin(), unlockedShopItems.end());
    size_t unknown = 0;
    std::string firstUnknown;
    for (const engine::Json& element : engine::json::getArray(*record, "unlocked_items")) {
        if (!element.is_string()) {
            Logger::LogWarning(LogTag, "Skipping an owned item that is not a string: " + engine::json::write(element).substr(0, 60));
            store->noteDamagedValue(SaveId(), "unlocked_items holds an item that is not a string");
            continue;
        }
        const std::string& id = element.get_ref<const std::string&>();
        // An id the catalogue does not have can never be shown or chosen: it is dropped (said once)
        // rather than logged and saved again at every start.
        if (!GetShopItemModel(id)) {
            if (unknown++ == 0) firstUnknown = id.substr(0, 60);
            continue;
        }
        // insert reports false for an id already taken, so a duplicate is kept once and the order
        // of the record is preserved.
        if (taken.insert(id).second) unlockedShopItems.push_back(id);
    }
    // One line covers them all: with three unknown ids it names the first and adds "and 2 more
    // are".
    if (unknown > 0)
        Logger::LogWarning(LogTag, "Owned item \"" + firstUnknown + "\"" +
                                       (unknown > 1 ? " and " + std::to_string(unknown - 1) + " more are" : " is") +
                                       " not in the catalogue; dropped");
    if (engine::json::has(*record, "category_defaults") && !engine::json::member(*record, "category_defaults").is_object())
        Logger::LogWarning(LogTag, "\"category_defaults\" is not an object; every category uses its first item");
    const engine::Json& defaults = engine::json::getObject(*record, "category_defaults");
    std::map<int, std::string> parsed;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        // Each entry is converted by itself, so a bad key loses only its own entry. The pair "2":
        // "hats_1" becomes parsed[2] = "hats_1"; a value that is not a string is refused even if
        // the conversion yields a pair.
        const std::map<int, std::string> one = engine::json::toIntStringMap(engine::Json::object({{it.key(), it.value()}}));
        if (one.empty() || !it.value().is_string()) {
            Logger::LogWarning(LogTag, "Skipping the category default \"" + it.key() + "\": " + engine::json::write(it.value()));
            continue;
        }
        parsed[one.begin()->first] = one.begin()->second;
    }
    categoryDefaults = std::move(parsed);
    return true;
}

// A default must name an item of its own category that the player owns; anything else (a hand-
// edited or older record) falls back to the category's first owned item and is dropped.
void ShopManager::checkDefaults() {
    // The iterator steps on only past a default that is kept; for a dropped one, erase returns the
    // next position.
    for (auto it = categoryDefaults.begin(); it != categoryDefaults.end();) {
        const ShopItemModel* item = GetShopItemModel(it->second);
        const char* problem = nullptr;
        // The order of the tests matters: the category comparison reads `item`, so the null test
        // has to come before it.
        if (it->first < 0 || it->first >= static_cast<int>(categories.size())) problem = "is not a category";
        else if (!item) problem = "names an item that is not in the catalogue";
        else if (item->categoryIndex != it->first) problem = "names an item of another category";
        else if (!IsShopItemBought(item)) problem = "names an item that is not owned";
        if (!problem) {
            ++it;
            continue;
        }
        Logger::LogWarning(LogTag, "The default of category " + std::to_string(it->first) + " (\"" + it->second + "\") " +
                                       problem + "; using the category's first owned item");
        // No replacement is stored; GetEquippedItem works out the first owned item whenever it is
        // asked.
        it = categoryDefaults.erase(it);
    }
}

engine::Json ShopManager::Save() {
    engine::Json record = engine::Json::object();
    record["unlocked_items"] = unlockedShopItems;
    engine::Json defaults = engine::Json::object();
    // JSON object keys are strings, so category 2 is written under "2" and LoadSave turns it back
    // into a number.
    for (const auto& [index, id] : categoryDefaults) defaults[std::to_string(index)] = id;
    record["category_defaults"] = defaults;
    return record;
}

// The content switch alone has no effect: outside a development build this is false.
bool ShopManager::Debug_UnlockAllItems() const { return engine::App::isDevelopmentBuild() && debugUnlockAllItems; }

// The pointers lead to the catalogue's own items, which lets tiles be compared by address. An
// unknown category id gives an empty list.
std::vector<ShopItemModel*> ShopManager::GetCategoryItems(const std::string& categoryId) {
    std::vector<ShopItemModel*> items;
    for (ShopCategoryModel& category : categories) {
        if (category.id != categoryId) continue;
        for (ShopItemModel& item : category.items) items.push_back(&item);
        break;
    }
    return items;
}

// Gives the stored choice unchecked, or nothing when there is none; GetEquippedItem is the one
// that checks it and falls back.
std::optional<std::string> ShopManager::getCategoryDefault(int categoryIndex) const {
    auto it = categoryDefaults.find(categoryIndex);
    if (it == categoryDefaults.end()) return std::nullopt;
    return it->second;
}

// Stores without checking. The shop panel calls it only for items that are owned or just bought,
// and GetEquippedItem passes over an entry that does not hold.
void ShopManager::setCategoryDefault(int categoryIndex, const std::string& itemId) { categoryDefaults[categoryIndex] = itemId; }

bool ShopManager::owns(const std::string& itemId) const {
    return std::find(unlockedShopItems.begin(), unlockedShopItems.end(), itemId) != unlockedShopItems.end();
}

bool ShopManager::IsShopItemBought(const ShopItemModel* item) const {
    if (!item) return false;
    // Free items count as owned by their price, without being in the saved list. The debug switch
    // leaves that list alone too.
    return Debug_UnlockAllItems() || owns(item->id) || item->price_coin == 0;
}

void ShopManager::BuyShopItem(const ShopItemModel* item) {
    // Takes no coins; the caller pays. An item already in the list is not added again, so ids stay
    // unique there.
    if (item && !owns(item->id)) unlockedShopItems.push_back(item->id);
}

// Goes by catalogue order, not by price. Null means that nothing is left to buy.
ShopItemModel* ShopManager::GetNextAvailableShopItem() {
    for (ShopCategoryModel& category : categories)
        for (ShopItemModel& item : category.items)
            if (!IsShopItemBought(&item)) return &item;
    return nullptr;
}

// Finds items only after numberCatalogue has given them their ids; an unknown id gives null.
ShopItemModel* ShopManager::GetShopItemModel(const std::string& itemId) {
    for (ShopCategoryModel& category : categories)
        for (ShopItemModel& item : category.items)
            if (item.id == itemId) return &item;
    return nullptr;
}

int ShopManager::CategoryIndexOf(const std::string& categoryId) const {
    for (size_t i = 0; i < categories.size(); ++i)
        if (categories[i].id == categoryId) return static_cast<int>(i);
    // GetEquippedItem accepts this -1 and answers it with null.
    return -1;
}

// The stored default wins while it holds; otherwise the category's first owned item is used. With
// prices 50, 0 and 100, nothing bought and no default, that is the second item. An index out of
// range, or a category with nothing owned, gives null.
ShopItemModel* ShopManager::GetEquippedItem(int categoryIndex) {
    if (categoryIndex < 0 || categoryIndex >= static_cast<int>(categories.size())) return nullptr;
    if (auto id = getCategoryDefault(categoryIndex)) {
        ShopItemModel* item = GetShopItemModel(*id);
        if (item && item->categoryIndex == categoryIndex && IsShopItemBought(item)) return item;
    }
    for (ShopItemModel& item : categories[static_cast<size_t>(categoryIndex)].items)
        if (IsShopItemBought(&item)) return &item;
    return nullptr;
}

int ShopManager::GetSelectedCategoryIndex() const {
    const ShopController* controller = shopController.get();
    // Without a panel the first category, 0, is taken as selected.
    return controller ? controller->GetSelectedCategoryIndex() : 0;
}

// Without a panel nothing happens and onComplete is not called, so a caller must not depend on it.
// The same holds for Hide.
void ShopManager::Show(std::function<void()> onComplete) {
    if (ShopController* controller = shopController.get()) controller->Show(std::move(onComplete));
}

void ShopManager::Hide(std::function<void()> onComplete) {
    if (ShopController* controller = shopController.get()) controller->Hide(std::move(onComplete));
}

}  // namespace game
