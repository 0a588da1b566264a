// The end of a level in the shipped main scene: the end-game panel, the level-complete panel with
// its reward bar and buttons, the banners, and the level's coins paid and counted up.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/services/SdkLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelScreen.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/levelend/LevelCompleteHandler.h"
#include "game/ui/popups/PopupManager.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/MainSceneRun.h"

namespace {

using E = game::GameConstants::LEVEL_EVENTS;

// Adds level and visibility lookups to the shared main scene run.
struct MainRun : MainSceneRun {
    game::LevelScreen* levelScreen() {
        // The current level screen is null until the first level has started, and callers get
        // nullptr then.
        engine::GameObject* level = controller().currentLevelScreen.get();
        return level ? level->getComponent<game::LevelScreen>() : nullptr;
    }
    // Requires the parents to be active too, not just the object's own flag. The path must exist,
    // as the result of find is used unchecked.
    bool active(const std::string& path) { return find(path)->activeInHierarchy(); }
};

const char* kPanel = "HUD/LevelEnd/LevelComplete";
const char* kNext = "HUD/BtnNextLevel";

}  // namespace

TEST(LevelEnd, ThePanelComesTwoSecondsAfterTheEndAndItsBarFillsByOneStepPerLevel) {
    TempDataDir data;
    MainRun run;
    // The first level starts on frame 12, so 13 frames are enough to have one.
    run.frames(13);
    ASSERT_NE(run.levelScreen(), nullptr);
    engine::Slider* bar = run.find(std::string(kPanel) + "/RewardBar")->getComponent<engine::Slider>();
    auto* group = run.find(kPanel)->getComponent<engine::CanvasGroup>();
    auto* handler = run.find(kPanel)->getComponent<game::LevelCompleteHandler>();

    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The event is raised directly, so the level's end is tested without playing the level.
        game::EventManager::TriggerEvent(E::LEVEL_COMPLETED, game::EventParam());
        EXPECT_FALSE(run.active(kNext));  // the panel offers it
        EXPECT_EQ(group->alpha, 0);
        // 120 frames make the 2 s wait; the panel must still be invisible one frame before that.
        run.frames(119);
        EXPECT_EQ(group->alpha, 0);
        run.frames(1);  // 2 s
        EXPECT_TRUE(run.active(kPanel));
        // Fade-in, then the bar from (n - 1) / 5 to n / 5.
        run.frames(19);
        EXPECT_FLOAT_EQ(group->alpha, 1);
        EXPECT_TRUE(group->interactable);
        run.frames(2);
        // The fill has only just begun, so a quarter of a step is allowed. For level 3 the bar
        // starts near 0.4 and ends at 0.6.
        EXPECT_NEAR(bar->value(), (level - 1) / 5.0f, 0.05f);
        run.frames(40);
        EXPECT_FLOAT_EQ(bar->value(), level / 5.0f);
        // An assertion that stops the test, since pressing a button that was not offered would
        // make the rest meaningless.
        ASSERT_TRUE(run.active(kNext));
        // No SDK manager in the scene yet: neither update nor remove-ads.
        EXPECT_FALSE(run.active(std::string(kPanel) + "/BtnUpdate"));
        EXPECT_FALSE(run.active(std::string(kPanel) + "/BtnRemoveAds"));
        run.find(kNext)->getComponent<engine::Button>()->press();
        // 40 frames are 0.67 s, enough for the 0.5 s of clearing before the next level. Levels
        // count from 0, so the first press leads to level 1.
        run.frames(40);
        EXPECT_EQ(run.controller().currentLevel, level);
        EXPECT_EQ(group->alpha, 0) << "hidden again for the next level";
    }
    (void)handler;
}

TEST(LevelEnd, AFailRevealsThePanelWithoutTheLevelCompletePart) {
    TempDataDir data;
    MainRun run;
    run.frames(13);
    engine::GameObject* panel = run.find(kPanel);
    game::EventManager::TriggerEvent(E::LEVEL_FAILED, game::EventParam());
    // Five frames past the 2 s delay, so the reveal has had its turn.
    run.frames(125);
    // The panel object is switched on even after a fail. What keeps the level-complete part out of
    // sight is its alpha of 0, and the retry button takes the place of the next-level button.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->getComponent<engine::CanvasGroup>()->alpha, 0);
    EXPECT_FALSE(run.active(kNext));
    EXPECT_TRUE(run.active("HUD/BtnRetry"));
}

TEST(LevelEnd, TheButtonsFollowTheUpdateAndAdsRule) {
    // Inputs and expected buttons of the rule. An available update wins over remove-ads, as the
    // two rows with lastCompleted 8 and different update values show. Remove-ads appears at 8 and
    // 12 but not at 9 or 4, so a plain test for multiples of four would fail on the row with 4.
    struct Case {
        bool sdk, update, adsRemoved;
        int lastCompleted;
        bool showUpdate, showRemoveAds;
    } cases[] = {
        {false, true, false, 8, false, false},  // no SDK manager: neither
        {true, false, false, 8, false, true},   {true, false, false, 12, false, true},
        {true, false, false, 9, false, false},  {true, false, false, 4, false, false},
        {true, false, true, 8, false, false},   {true, true, false, 8, true, false},
        {true, true, false, 9, true, false},
    };
    for (const Case& c : cases) {
        // chooseButtons answers through its last two arguments, so they start as false for each
        // row.
        bool update = false, removeAds = false;
        game::LevelCompleteHandler::chooseButtons(c.sdk, c.update, c.adsRemoved, c.lastCompleted, update, removeAds);
        EXPECT_EQ(update, c.showUpdate) << c.sdk << c.update << c.adsRemoved << " " << c.lastCompleted;
        EXPECT_EQ(removeAds, c.showRemoveAds) << c.sdk << c.update << c.adsRemoved << " " << c.lastCompleted;
    }
}

TEST(LevelEnd, TheUpdateAndRemoveAdsButtonsOpenTheStoreAndTheStorePage) {
    TempDataDir data;
    MainRun run;
    run.frames(30);  // the SDKs are up after their first frame
    auto* handler = run.find(kPanel)->getComponent<game::LevelCompleteHandler>();
    auto* popups = game::PopupManager::Instance();
    ASSERT_NE(popups, nullptr);
    LogCapture log;
    // The click handlers are called directly, so the panel need not be revealed first.
    handler->onRemoveAdsClicked();
    run.frames(2);
    // The store popup opens; while the scene has none of that id, the manager says so.
    const bool opened = popups->ActivePopup() && popups->GetPopupId(*popups->ActivePopup()).value_or("") == "store";
    // Either outcome proves that the click asked for the popup with id store.
    EXPECT_TRUE(opened || log.has("[PopupController] Popup with id store does not exist"));
    handler->onUpdateButtonClicked();
    EXPECT_EQ(engine::App::lastOpenedURL(), "market://details?id=com.fabricdash.game");
    // The three reports, in order, as the social SDK's app events.
    std::vector<std::string> events;
    // The log also holds calls of other SDKs and other events, so only the three names of interest
    // are kept, in the order they were written.
    for (auto& line : engine::SdkLog::readAll())
        if (line.value("sdk", "") == "social" && line.value("call", "") == "logAppEvent") {
            const std::string e = line.value("name", "");
            if (e == "remove_ads_clicked" || e == "store_opened" || e == "update_button_clicked") events.push_back(e);
        }
    // Comparing the whole list checks order and number together: store_opened belongs to the
    // remove-ads click and must come before the update click.
    EXPECT_EQ(events, (std::vector<std::string>{"remove_ads_clicked", "store_opened", "update_button_clicked"}));
}

TEST(LevelEnd, TheLevelsCoinsArePaidOnceAndTheCounterCountsUpAsTheImagesLand) {
    TempDataDir data;
    MainRun run;
    run.frames(13);
    game::GameManager& manager = *game::GameManager::Instance();
    engine::Text* counter = run.find("CoinAnimationManager/CoinCounter/TxtCoins")->getComponent<engine::Text>();
    EXPECT_EQ(counter->text, "100");
    // The third argument carries the number of coins. The two events add up to 7, which takes 100
    // to 107 on completion.
    game::EventManager::TriggerEvent(E::COLLECTIBLE_EARNED, game::EventParam(nullptr, nullptr, 3));
    game::EventManager::TriggerEvent(E::COLLECTIBLE_EARNED, game::EventParam(nullptr, nullptr, 4));
    EXPECT_EQ(manager.NumCoins, 100) << "nothing is paid before the level completes";
    game::EventManager::TriggerEvent(E::LEVEL_COMPLETED, game::EventParam());
    game::EventManager::TriggerEvent(E::LEVEL_COMPLETED, game::EventParam());  // a second raise pays nothing more
    EXPECT_EQ(manager.NumCoins, 107);
    // The payment is already on disk before any coin picture has moved.
    EXPECT_NE(readFile(data.file("save.json")).find(R"("num_coins":107)"), std::string::npos);
    EXPECT_EQ(counter->text, "100") << "the counter waits for the coins to fly";

    // Covers the 2 s delay (120 frames), the fade and the filling bar, after which the button is
    // offered.
    run.frames(200);
    ASSERT_TRUE(run.active(kNext));
    // The press sets the coin images flying; until then the counter keeps the old amount although
    // the coins are paid.
    run.find(kNext)->getComponent<engine::Button>()->press();
    engine::GameObject* images = run.find("HUD/Coins/LevelCompleteCoins");
    run.frames(8);  // 0.13 s: gathered at the button, none left yet
    EXPECT_EQ(counter->text, "100");
    run.frames(40);
    EXPECT_EQ(counter->text, "107");
    // Every image is checked, so one left behind on the counter would fail.
    for (int i = 0; i < images->childCount(); ++i)
        EXPECT_FALSE(images->child(i)->getComponent<engine::Image>()->enabled()) << "landed images are hidden";
}
