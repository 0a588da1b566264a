#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/economy/ShopManager.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/DressController.h"
#include "support/MainSceneRun.h"

namespace {

using MainRun = MainSceneRun;

engine::GameObject* findNamed(engine::GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (int i = 0; i < root.childCount(); ++i)
        if (engine::GameObject* g = findNamed(*root.child(i), name)) return g;
    return nullptr;
}

const std::shared_ptr<engine::Material>& materialOf(engine::GameObject& level, const std::string& name) {
    engine::GameObject* g = findNamed(level, name);
    EXPECT_NE(g, nullptr) << name;
    return g->getComponent<engine::Renderer>()->sharedMaterial();
}

}  // namespace

// What a player equips in the shop is what the next level wears: the catwalk, the spool at the
// head of the stack and the fabric of the pieces on the track.
TEST(EquippedLook, TheEquippedItemsDressTheNextLevel) {
    TempDataDir data;
    std::filesystem::create_directories(data.path);
    std::ofstream(data.file("save.json"))
        << R"({"game_manager":{"last_level_completed":0,"num_coins":5,"num_levels_till_next_ad":3,"user_rated":false},)"
           R"("shop_manager":{"unlocked_items":["spools_3","runways_5","fabrics_2"],)"
           R"("category_defaults":{"0":"fabrics_2","1":"spools_3","2":"runways_5"}}})";
    MainRun run;
    run.frames(12 + 30);  // 0.2 s, then 0.5 s of clearing for a returning player
    engine::GameObject* level = run.level();
    ASSERT_NE(level, nullptr);
    game::ShopManager& shop = *game::ShopManager::Instance();
    EXPECT_EQ(materialOf(*level, "Spool"), shop.GetShopItemModel("spools_3")->material);
    EXPECT_EQ(materialOf(*level, "Runway"), shop.GetShopItemModel("runways_5")->material);
    const auto& fabric = shop.GetShopItemModel("fabrics_2")->material;
    int plainPieces = 0;
    for (game::DressController* d : level->getComponentsInChildren<game::DressController>(true)) {
        if (d->collectibleBehaviour->patternName != "Plain") continue;
        ++plainPieces;
        EXPECT_EQ(d->patternDic.at("Plain"), fabric);
        if (auto* m = d->fabricMesh.get()) EXPECT_EQ(m->sharedMaterial(), fabric);
        if (auto* m = d->dressMesh.get()) EXPECT_EQ(m->sharedMaterial(), fabric);
    }
    EXPECT_GT(plainPieces, 0);

    // A default that the player does not own shows the category's free first item instead.
    shop.categoryDefaults[1] = "spools_5";
    game::GameManager::Instance()->StartLevel(1);
    run.frames(32);
    ASSERT_NE(run.level(), level);
    EXPECT_EQ(materialOf(*run.level(), "Spool"), shop.GetShopItemModel("spools_0")->material);
}
