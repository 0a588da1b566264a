/*
 * Checks how the shop names its items, decides who owns them and carries purchases and defaults
 * through the save. Each test puts a ShopManager into a fresh EconomyWorld, from the small
 * catalogue below, another inline document or the shipped content, and then asks it directly or
 * reads back the saved text. Ownership goes by id string and defaults by category index, which is
 * why the repeated "hats" category matters in several checks. A save given to the world has to be
 * there before the manager is placed, because the manager takes up its record as it starts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "economy/EconomyWorld.h"
#include "engine/platform/App.h"
#include "game/economy/ShopManager.h"
#include "support/LogCapture.h"

using game::ShopItemModel;
using game::ShopManager;

namespace {

// Two categories with the same id, one without items, prices 0 and up.
const char* kSmallCatalogue = R"({"objects": [{"name": "Shop", "components": [{"type": "ShopManager", "categories": [
    {"id": "hats", "items": [{"price_coin": 0, "id": "editor"}, {"price_coin": 30}, {"price_coin": 60}]},
    {"id": "shoes", "items": [{"price_coin": 10}]},
    {"id": "empty"},
    {"id": "hats", "items": [{"price_coin": 5}, {"price_coin": 50}]}]}]}]})";

// Takes the inside of the record without its braces and answers the whole save document.
std::string shopRecord(const std::string& members) { return R"({"shop_manager":{)" + members + "}}"; }

}  // namespace

TEST(ShopCatalogue, IdsComeFromPositionsAndOwnershipFollowsThem) {
    EconomyWorld w;
    ShopManager& shop = *w.placeDoc(kSmallCatalogue)->getComponent<ShopManager>();
    auto& c = shop.Categories();
    EXPECT_EQ(c[0].items[0].id, "hats_0");  // the editor's id is overwritten
    EXPECT_EQ(c[0].items[2].id, "hats_2");
    EXPECT_EQ(c[1].items[0].id, "shoes_0");
    EXPECT_EQ(c[1].items[0].categoryIndex, 1);
    EXPECT_EQ(c[3].items[1].id, "hats_1");
    EXPECT_EQ(c[3].items[1].categoryIndex, 3);

    // The first category of a repeated id answers; an unknown id answers an empty list.
    ASSERT_EQ(shop.GetCategoryItems("hats").size(), 3u);
    // Compares addresses: the list must point at the catalogue's own items, not at copies.
    EXPECT_EQ(shop.GetCategoryItems("hats")[1], &c[0].items[1]);
    // The lookup is case-sensitive. A known category without items gives the same empty list as an
    // unknown id.
    EXPECT_TRUE(shop.GetCategoryItems("Hats").empty());
    EXPECT_TRUE(shop.GetCategoryItems("empty").empty());

    // Free counts as owned without being recorded; buying twice records once; the repeated id
    // makes the item at the same position of the other "hats" owned too.
    EXPECT_TRUE(shop.IsShopItemBought(&c[0].items[0]));
    EXPECT_FALSE(shop.IsShopItemBought(&c[0].items[1]));
    EXPECT_FALSE(shop.IsShopItemBought(nullptr));
    // hats_0 is free and so already owned, which makes hats_1 the first item left to buy.
    EXPECT_EQ(shop.GetNextAvailableShopItem(), &c[0].items[1]);
    shop.BuyShopItem(&c[0].items[1]);
    shop.BuyShopItem(&c[0].items[1]);
    // This item has the id hats_1 as well, although it sits in category 3 and costs 50 where the
    // bought one costs 30.
    EXPECT_TRUE(shop.IsShopItemBought(&c[3].items[1]));
    EXPECT_EQ(shop.unlockedShopItems, std::vector<std::string>{"hats_1"});
    // Buying a free item outright does record it, so hats_0 joins the list here. The last category
    // adds nothing, since its two ids are already in it.
    for (auto& cat : c)
        for (auto& item : cat.items) shop.BuyShopItem(&item);
    EXPECT_EQ(shop.GetNextAvailableShopItem(), nullptr);
    EXPECT_EQ(shop.GetShopItemModel("shoes_0"), &c[1].items[0]);
    EXPECT_EQ(shop.GetShopItemModel("shoes_9"), nullptr);

    EXPECT_FALSE(shop.getCategoryDefault(1).has_value());
    shop.setCategoryDefault(1, "shoes_0");
    shop.setCategoryDefault(0, "hats_2");
    // A later default replaces the earlier one for the same category.
    shop.setCategoryDefault(0, "hats_1");
    EXPECT_EQ(shop.getCategoryDefault(0), "hats_1");
    // Ids are saved in the order they were bought, with hats_1 first from the purchase above.
    // Category indices become string keys, as JSON object keys must be strings.
    EXPECT_EQ(w.saved(), R"({"shop_manager":{"unlocked_items":["hats_1","hats_0","hats_2","shoes_0"],)"
                         R"("category_defaults":{"0":"hats_1","1":"shoes_0"}}})");
}

TEST(ShopCatalogue, OwnershipAndDefaultsSurviveARestart) {
    std::string text;
    {
        // The inner block ends the first world before the second starts; nothing but the saved
        // text passes between them.
        EconomyWorld w;
        ShopManager& shop = *w.place("shop/ShopManager")->getComponent<ShopManager>();
        ShopItemModel* item = shop.GetShopItemModel("spools_3");
        ASSERT_NE(item, nullptr);
        shop.BuyShopItem(item);
        shop.setCategoryDefault(item->categoryIndex, item->id);
        text = w.saved();
        EXPECT_EQ(text, R"({"shop_manager":{"unlocked_items":["spools_3"],"category_defaults":{"1":"spools_3"}}})");
    }
    EconomyWorld again(text);
    ShopManager& shop = *again.place("shop/ShopManager")->getComponent<ShopManager>();
    EXPECT_TRUE(shop.IsShopItemBought(shop.GetShopItemModel("spools_3")));
    // The equipped item is found through the stored default, so this fails if either the default
    // or the ownership was lost.
    EXPECT_EQ(shop.GetEquippedItem(1), shop.GetShopItemModel("spools_3"));
    EXPECT_EQ(shop.GetEquippedItem(0), shop.GetShopItemModel("fabrics_0"));  // no default: the free first item
}

// The shipped catalogue: enough to shop in, every item drawable, prices rising from a free one.
TEST(ShopCatalogue, ShippedCatalogueHasFreeFirstItemsRisingPricesAndPictures) {
    EconomyWorld w;
    ShopManager& shop = *w.place("shop/ShopManager")->getComponent<ShopManager>();
    // An assertion that stops the test, as is the one on the item count: the loops would pass on
    // an empty catalogue, and items[0] needs an item.
    ASSERT_GE(shop.Categories().size(), 3u);
    for (auto& category : shop.Categories()) {
        ASSERT_GE(category.items.size(), 6u) << category.id;
        EXPECT_EQ(category.items[0].price_coin, 0) << category.id;
        EXPECT_FALSE(category.title.empty()) << category.id;
        for (size_t i = 0; i < category.items.size(); ++i) {
            const ShopItemModel& item = category.items[i];
            EXPECT_TRUE(item.icon && item.icon->width > 0) << item.id;
            EXPECT_TRUE(item.preview && item.preview->width > 0) << item.id;
            EXPECT_NE(item.material, nullptr) << item.id;
            EXPECT_FALSE(item.title.empty()) << item.id;
            // Strictly rising from a free first item, so no other item in the category can be free
            // and no two can cost the same.
            if (i > 0) EXPECT_GT(item.price_coin, category.items[i - 1].price_coin) << item.id;
        }
    }
}

// Damaged records: the manager starts, logs what it could not use and keeps everything valid.
TEST(ShopCatalogue, DamagedRecordsFallBackAndKeepTheValidData) {
    // One damaged save and what must be left of it: the owned ids in their order, the defaults by
    // category index, and a piece of the warning.
    struct Case {
        const char* name;
        std::string record;
        std::vector<std::string> owned;
        std::map<int, std::string> defaults;
        const char* logged;  // part of a warning
    };
    // The defaults are judged after the owned ids. In the second case "0" names a missing item and
    // "1" names shoes_0, which costs 10 and is not owned, so both go. With "unlocked_items"
    // unreadable, the default hats_0 still stays, because a free item needs no record.
    const Case cases[] = {
        {"owned id not in the catalogue", shopRecord(R"("unlocked_items":["hats_9","shoes_0"],"category_defaults":{"1":"shoes_0"})"),
         {"shoes_0"}, {{1, "shoes_0"}}, "Owned item \"hats_9\" is not in the catalogue; dropped"},
        {"default names a missing id", shopRecord(R"("unlocked_items":["hats_1"],"category_defaults":{"0":"hats_7","1":"shoes_0"})"),
         {"hats_1"}, {}, "names an item that is not in the catalogue"},
        {"default of another category", shopRecord(R"("unlocked_items":["hats_1"],"category_defaults":{"1":"hats_1","0":"hats_1"})"),
         {"hats_1"}, {{0, "hats_1"}}, "names an item of another category"},
        {"default not owned", shopRecord(R"("unlocked_items":[],"category_defaults":{"0":"hats_2"})"), {}, {},
         "names an item that is not owned"},
        {"default of no category", shopRecord(R"("unlocked_items":["hats_1"],"category_defaults":{"-1":"hats_1","7":"hats_1"})"),
         {"hats_1"}, {}, "is not a category"},
        {"items not an array", shopRecord(R"("unlocked_items":"hats_1","category_defaults":{"0":"hats_0"})"), {}, {{0, "hats_0"}},
         "\"unlocked_items\" is not an array"},
        {"non-string items", shopRecord(R"("unlocked_items":["hats_1",5,null,{"a":1},"hats_2"],"category_defaults":{})"),
         {"hats_1", "hats_2"}, {}, "Skipping an owned item that is not a string: 5"},
        {"defaults not an object", shopRecord(R"("unlocked_items":["hats_2"],"category_defaults":[1,2])"), {"hats_2"}, {},
         "\"category_defaults\" is not an object"},
        {"bad default members",
         shopRecord(R"("unlocked_items":["hats_2","shoes_0"],"category_defaults":{"x":"hats_2","0":7,"0.5":"a","1":"shoes_0"})"),
         {"hats_2", "shoes_0"}, {{1, "shoes_0"}}, "Skipping the category default \"x\""},
        {"record not an object", R"({"shop_manager":[1,2]})", {}, {}, "holds a record \"shop_manager\" that is not an object"},
    };
    for (const Case& c : cases) {
        // Set up before the world, so that warnings are caught from the moment the save is read,
        // such as the one about a record that is not an object.
        LogCapture log;
        EconomyWorld w(c.record);
        ShopManager& shop = *w.placeDoc(kSmallCatalogue)->getComponent<ShopManager>();
        EXPECT_EQ(shop.unlockedShopItems, c.owned) << c.name;
        EXPECT_EQ(shop.categoryDefaults, c.defaults) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
        // Every category still has an item to show.
        EXPECT_EQ(shop.GetEquippedItem(0)->categoryIndex, 0) << c.name;
    }
}

TEST(ShopCatalogue, UnlockAllIsADevelopmentSwitchOnly) {
    EconomyWorld w;
    ShopManager& shop = *w.placeDoc(R"({"objects": [{"name": "Shop", "components": [{"type": "ShopManager", "debugUnlockAllItems": true,
        "categories": [{"id": "hats", "items": [{"price_coin": 0}, {"price_coin": 30}]}]}]}]})")
                            ->getComponent<ShopManager>();
    // The item costs 30 and was not bought, so the switch alone can make it owned. Comparing with
    // the build kind lets the test hold in development and release builds alike.
    EXPECT_EQ(shop.IsShopItemBought(&shop.Categories()[0].items[1]), engine::App::isDevelopmentBuild());
    EXPECT_TRUE(shop.unlockedShopItems.empty());  // nothing is recorded as bought
}
