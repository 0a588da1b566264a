// The home screen as a player meets it: the shipped main scene, controls found by their paths in
// the UI dump (what --dump-ui writes) and tapped at the centres of their rectangles, the back key.
// The side menu of entries slides in and out; every screen and popup the game has is reached by
// taps from here and closed again, by the back key and by its own close button.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/services/SdkLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDump.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/economy/PurchaseCelebration.h"
#include "game/economy/ShopController.h"
#include "game/economy/ShopManager.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/mechanics/ActionMenuItem.h"
#include "game/menus/MainScreen.h"
#include "game/persistence/SaveManager.h"
#include "game/runner/RootController.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "support/Files.h"
#include "support/FirstStart.h"
#include "support/UiDumpDriver.h"

using engine::Json;

namespace {

const std::string kEntries = "Menus/Screens/main/Entries/";
// The home menu's entries in column order, by object name (the names the dump shows).
const char* kEntryNames[] = {"BtnShop", "BtnThemes", "SettingsEntry", "BtnDailySpin", "BtnLevels"};

struct Home {
    engine::World world;
    std::vector<std::string> menuClicks;  // "ACTION_MENU_CLICKED" names, in order
    std::vector<long long> levelStarts;   // frames of "LEVEL_STARTED"
    int probe = 0;

    Home() {
        game::DispatcherHelper::CreateInstance();
        EXPECT_TRUE(world.scenes.loadScene("MainScene"));
        game::EventManager::StartListening(game::GameConstants::MENU_EVENTS::ACTION_MENU_CLICKED,
                                           game::EventListener(&probe, "probe", [this](game::EventParam& e) {
                                               menuClicks.push_back(e.paramStr ? *e.paramStr : "<none>");
                                           }));
        game::EventManager::StartListening(game::GameConstants::LEVEL_EVENTS::LEVEL_STARTED,
                                           game::EventListener(&probe, "probe", [this](game::EventParam&) {
                                               levelStarts.push_back(engine::Time::frameCount());
                                           }));
    }
    ~Home() { world.applicationQuit(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
    }
    std::vector<Json> dump() { return uidump::read(world); }
    // The element at `path` in the dump ("path#n": its n-th copy), or null.
    Json find(const std::string& path) { return uidump::find(world, path); }
    // A press there would land on it and it takes input.
    bool tappable(const std::string& path) { return uidump::tappable(find(path)); }
    // Taps the element at `path`, at the fraction (fx, fy) of its rectangle (the middle by default).
    void tap(const std::string& path, float fx = 0.5f, float fy = 0.5f) {
        Json e = find(path);
        ASSERT_TRUE(e.is_object()) << path << " is not in the UI";
        uidump::tap(world, e, fx, fy);
    }
    void back() { uidump::back(world); }
    game::PopupManager& popups() { return *game::PopupManager::Instance(); }
    game::ScreenManager& screens() { return *game::ScreenManager::Instance(); }
    bool shopShown() {
        game::ShopManager* shop = game::ShopManager::InstanceIfExists();
        return shop && shop->shopController && shop->shopController->IsShown();
    }
    std::string openPopup() {
        game::Popup* p = popups().ActivePopup();
        return p ? popups().GetPopupId(*p).value_or("?") : "";
    }
    // The home screen is current, nothing lies over it and its entries take taps.
    bool atHome() {
        return screens().CurrentScreenId() == "main" && openPopup().empty() && !shopShown() && tappable(kEntries + "BtnShop") &&
               tappable("Menus/Screens/main/TapArea");
    }

    // Each entry's local x and the x it has in place.
    float entryX(const char* name) { return world.find(kEntries + name)->transform().localPosition().x; }
    float placeX(const char* name) { return world.find(kEntries + name)->getComponent<game::ActionMenuItem>()->initialPosition.x; }
    bool inPlace(const char* name) { return entryX(name) == placeX(name); }
    bool allIn() {
        for (const char* n : kEntryNames)
            if (!inPlace(n)) return false;
        return true;
    }
    bool allOut() {
        for (const char* n : kEntryNames)
            if (entryX(n) != -300) return false;
        return true;
    }
};

bool hasAnalytics(const std::string& compact) {
    for (auto& l : engine::SdkLog::readAll())
        if (l.dump() == compact) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- the side menu

TEST(HomeMenu, EntriesSlideInOneAfterAnotherWhileHomeShowsAndOutTogetherWhenPlayStarts) {
    TempDataDir data;
    answerFirstStart(data.path);
    Home h;
    h.frames(1);
    for (const char* n : kEntryNames) {
        EXPECT_EQ(h.entryX(n), -300) << n << " starts out of sight";
        Json e = h.find(kEntries + n);
        EXPECT_LE(e["rect"][0].get<float>() + e["rect"][2].get<float>(), 0) << n << " is left of the screen: " << e.dump();
    }
    h.frames(59);
    EXPECT_TRUE(h.allIn()) << "all five in place a second after the start";
    for (const char* n : kEntryNames) EXPECT_TRUE(h.tappable(kEntries + n)) << n;

    // Play begins: all entries leave together, in one entry's time (0.15 s).
    h.tap("Menus/Screens/main/TapArea");
    h.frames(3);
    for (const char* n : kEntryNames) {
        EXPECT_FALSE(h.inPlace(n)) << n << " has started to leave";
        EXPECT_NE(h.entryX(n), -300) << n << " is still on its way";
    }
    h.frames(6);
    EXPECT_TRUE(h.allOut());

    // The level ends and the next one starts under the home screen: the entries come back one
    // after another, the k-th in place k x 0.15 s (9 frames) after the start.
    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, game::EventParam());
    engine::GameObject* next = h.world.find("HUD/BtnNextLevel");
    for (int i = 0; i < 600 && !next->activeInHierarchy(); ++i) h.frames(1);
    h.frames(60);
    ASSERT_TRUE(next->activeInHierarchy());
    EXPECT_TRUE(h.allOut()) << "no menu over the level's end";
    size_t startsBefore = h.levelStarts.size();
    next->getComponent<engine::Button>()->press();
    std::vector<long long> arrived(std::size(kEntryNames), -1);
    for (int i = 0; i < 120; ++i) {
        h.frames(1);
        for (size_t k = 0; k < std::size(kEntryNames); ++k)
            if (arrived[k] < 0 && h.inPlace(kEntryNames[k])) arrived[k] = engine::Time::frameCount();
    }
    ASSERT_EQ(h.levelStarts.size(), startsBefore + 1);
    const long long started = h.levelStarts.back();
    for (size_t k = 0; k < std::size(kEntryNames); ++k) {
        long long expected = started + 9 * static_cast<long long>(k + 1);
        EXPECT_NEAR(static_cast<double>(arrived[k]), static_cast<double>(expected), 1.0) << kEntryNames[k];
    }
    EXPECT_TRUE(h.atHome());
}

TEST(HomeMenu, EachEntryRaisesItsNameAndOpensItsFeatureAndTheMenuComesBack) {
    struct Case {
        const char* entry;
        const char* event;
        std::function<bool(Home&)> opened;
        bool menuLeaves;  // the shop puts the menu away
    } cases[] = {
        {"BtnShop", "shop", [](Home& h) { return h.shopShown(); }, true},
        {"BtnThemes", "themes", [](Home& h) { return h.screens().CurrentScreenId() == "themes"; }, true},
        {"SettingsEntry", "settings", [](Home& h) { return h.openPopup() == "settings"; }, false},
        {"BtnDailySpin", "daily_reward", [](Home& h) { return h.openPopup() == "dailySpin"; }, false},
        {"BtnLevels", "levels", [](Home& h) { return h.openPopup() == "level_list"; }, false},
    };
    TempDataDir data;
    answerFirstStart(data.path);
    Home h;
    h.frames(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(h.atHome());
        h.menuClicks.clear();
        h.tap(kEntries + c.entry);
        h.frames(40);
        EXPECT_EQ(h.menuClicks, std::vector<std::string>{c.event});
        EXPECT_TRUE(c.opened(h));
        EXPECT_EQ(h.allOut(), c.menuLeaves);
        h.back();
        h.frames(60);
        EXPECT_TRUE(h.atHome());
        EXPECT_TRUE(h.allIn()) << "the menu is back in place";
    }
}

// ---------------------------------------------------------------- every feature reachable

// From the home screen, each screen and popup by taps alone; closed by the back key, then opened
// again and closed by its own close button; the home screen is back each time.
TEST(Reachable, EveryScreenAndPopupOpensByTapsAndClosesByTheBackKeyAndByItsCloseButton) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;  // from the home screen
        std::function<bool(Home&)> shown;
        std::string closeButton;
        std::vector<std::string> controls;  // what must take taps while it shows
    } cases[] = {
        {"shop", {kEntries + "BtnShop"}, [](Home& h) { return h.shopShown(); }, "Shop/Panel/BtnClose",
         {"Shop/Panel/TabRow/Tab1", "Shop/Panel/TabRow/Tab2", "Shop/Panel/Pages/Page0/Grid/TileTemplate"}},
        {"store (buying with too few coins)",
         {kEntries + "BtnShop", "Shop/Panel/TabRow/Tab1", "Shop/Panel/Pages/Page1/Grid/TileTemplate#1", "Shop/Panel/Header/BtnBuy"},
         [](Home& h) { return h.openPopup() == "store"; }, "Popups/store/Box/BtnClose", {}},
        {"themes", {kEntries + "BtnThemes"}, [](Home& h) { return h.screens().CurrentScreenId() == "themes"; }, "Menus/SafeArea/BtnBack",
         {"Menus/Screens/themes/Viewport/List/Row"}},
        {"settings", {kEntries + "SettingsEntry"}, [](Home& h) { return h.openPopup() == "settings"; }, "Popups/settings/Box/BtnClose",
         {"Popups/settings/Box/Lang0", "Popups/settings/Box/Lang1", "Popups/settings/Box/Lang2", "Popups/settings/Box/SoundToggle",
          "Popups/settings/Box/MusicToggle", "Popups/settings/Box/VibrationToggle"}},
        {"rate us", {kEntries + "SettingsEntry", "Popups/settings/Box/BtnRateUs"}, [](Home& h) { return h.openPopup() == "rate_us"; },
         "Popups/rate_us/Box/BtnLater", {"Popups/rate_us/Box/BtnRate"}},
        {"contact us", {kEntries + "SettingsEntry", "Popups/settings/Box/BtnContactUs"},
         [](Home& h) { return h.openPopup() == "contact_us"; }, "Popups/contact_us/Box/BtnClose", {"Popups/contact_us/Box/BtnSend"}},
        {"category (a shop tab names its category)", {kEntries + "BtnShop", "Shop/Panel/TabRow/Tab2"},
         [](Home& h) { return h.openPopup() == "category"; }, "Popups/category/Box/BtnClose", {}},
        {"daily spin", {kEntries + "BtnDailySpin"}, [](Home& h) { return h.openPopup() == "dailySpin"; }, "Popups/dailySpin/Panel/BtnClose", {}},
        {"level list", {kEntries + "BtnLevels"}, [](Home& h) { return h.openPopup() == "level_list"; }, "Popups/level_list/Panel/BtnClose",
         {"Popups/level_list/Panel/Buttons/Level1", "Popups/level_list/Panel/Buttons/Level2"}},
    };
    TempDataDir data;
    std::ofstream(data.file("save.json")) << R"({"game_manager":{"last_level_completed":0,"num_coins":0,"num_levels_till_next_ad":3,"user_rated":false}})";
    answerFirstStart(data.path);
    Home h;
    h.frames(90);
    ASSERT_TRUE(h.atHome());
    EXPECT_TRUE(h.find("Menus/Screens/main/WorldRow").is_object()) << "the world row shows on the home screen";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool byCloseButton : {false, true}) {
            SCOPED_TRACE(byCloseButton ? "close button" : "back key");
            for (const std::string& path : c.taps) {
                h.tap(path);
                h.frames(40);
            }
            ASSERT_TRUE(c.shown(h));
            for (const std::string& control : c.controls) EXPECT_TRUE(h.tappable(control)) << control;
            // Back out of everything the taps opened: the newest first.
            for (int i = 0; i < 4 && !h.atHome(); ++i) {
                if (byCloseButton && h.tappable(c.closeButton)) h.tap(c.closeButton);
                else h.back();
                h.frames(40);
                if (byCloseButton && i == 0) EXPECT_FALSE(c.shown(h)) << "its close button closed it";
            }
            EXPECT_TRUE(h.atHome());
        }
    }
    EXPECT_FALSE(h.world.quitRequested());
    // Nothing was bought with the coins missing; the store opened instead.
    EXPECT_NE(readFile(data.file("save.json")).find(R"("num_coins":0)"), std::string::npos);
    EXPECT_TRUE(game::ShopManager::Instance()->unlockedShopItems.empty());
}

// The shop's check mark stays on the item the category wears while the player looks at another.
TEST(ShopLook, TheCheckStaysOnTheWornItemWhileAnotherIsSelected) {
    TempDataDir data;
    std::ofstream(data.file("save.json")) << R"({"game_manager":{"last_level_completed":0,"num_coins":0,"num_levels_till_next_ad":3,"user_rated":false}})";
    answerFirstStart(data.path);
    Home h;
    h.frames(90);
    ASSERT_TRUE(h.atHome());
    h.tap(kEntries + "BtnShop");
    h.frames(40);
    ASSERT_TRUE(h.shopShown());
    const std::string tile = "Shop/Panel/Pages/Page0/Grid/TileTemplate";
    auto checksOn = [&](int n) {
        const Json t = h.find(tile + "#" + std::to_string(n));
        int inside = 0, all = 0;
        for (const Json& e : h.dump()) {
            if (e["path"] != tile + "/Check") continue;
            ++all;
            const float cx = e["rect"][0].get<float>() + e["rect"][2].get<float>() / 2, cy = e["rect"][1].get<float>() + e["rect"][3].get<float>() / 2;
            const float x = t["rect"][0].get<float>(), y = t["rect"][1].get<float>();
            if (cx >= x && cx <= x + t["rect"][2].get<float>() && cy >= y && cy <= y + t["rect"][3].get<float>()) ++inside;
        }
        return std::make_pair(inside, all);
    };
    EXPECT_EQ(checksOn(0), std::make_pair(1, 1)) << "the free first fabric is worn";
    h.tap(tile + "#1");
    h.frames(10);
    ASSERT_TRUE(h.tappable("Shop/Panel/Header/BtnBuy")) << "the second fabric is not owned";
    EXPECT_EQ(checksOn(0), std::make_pair(1, 1)) << "the worn fabric keeps its check";
}

// A purchase (a shop item, a theme) is celebrated once, when it is paid; looking and asking are not.
TEST(Celebration, BuyingAnItemOrUnlockingAThemeCelebratesIt) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // taps that look but do not pay
        std::string pay;
        int coinsAfter;
    } cases[] = {
        {"a fabric", {kEntries + "BtnShop", "Shop/Panel/Pages/Page0/Grid/TileTemplate#1"}, "Shop/Panel/Header/BtnBuy", 260},
        {"the Ocean theme", {kEntries + "BtnThemes", "Menus/Screens/themes/Viewport/List/Row/Locked/BtnUnlock"},
         "Popups/unlock_theme/Box/BtnUnlock", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataDir data;
        std::ofstream(data.file("save.json")) << R"({"game_manager":{"last_level_completed":0,"num_coins":300,"num_levels_till_next_ad":3,"user_rated":false}})";
        answerFirstStart(data.path);
        Home h;
        h.frames(90);
        ASSERT_TRUE(h.atHome());
        auto* celebration = h.world.findObjectOfType<game::PurchaseCelebration>(true);
        ASSERT_NE(celebration, nullptr);
        for (const std::string& path : c.before) {
            h.tap(path);
            h.frames(40);
        }
        EXPECT_EQ(celebration->plays(), 0);
        h.tap(c.pay);
        h.frames(5);
        EXPECT_EQ(celebration->plays(), 1);
        EXPECT_TRUE(h.find("Celebrations/Celebration/Spark0").is_object()) << "the sparks show";
        h.frames(60);
        EXPECT_FALSE(h.find("Celebrations/Celebration").is_object()) << "and are gone after it";
        EXPECT_NE(readFile(data.file("save.json")).find("\"num_coins\":" + std::to_string(c.coinsAfter)), std::string::npos);
    }
}

// The store sells nothing; leaving it offers extra coins, which without a video says so and can
// be closed at once: no moment without a way back.
TEST(Store, LeavingTheStoreLeadsToAnOfferThatCanBeClosedAtOnce) {
    TempDataDir data;
    std::ofstream(data.file("save.json")) << R"({"game_manager":{"last_level_completed":0,"num_coins":0,"num_levels_till_next_ad":3,"user_rated":false}})";
    answerFirstStart(data.path);
    Home h;
    h.frames(90);
    ASSERT_TRUE(h.atHome());
    for (const char* path : {"Menus/Screens/main/Entries/BtnShop", "Shop/Panel/TabRow/Tab1", "Shop/Panel/Pages/Page1/Grid/TileTemplate#1",
                             "Shop/Panel/Header/BtnBuy"}) {
        h.tap(path);
        h.frames(40);
    }
    ASSERT_EQ(h.openPopup(), "store");
    h.tap("Popups/store/Box/BtnClose");
    h.frames(20);  // a third of a second
    ASSERT_EQ(h.openPopup(), "extra_coins");
    EXPECT_TRUE(h.find("Popups/extra_coins/Box/TxtNoVideo").is_object()) << "it says there is no video to watch";
    ASSERT_TRUE(h.tappable("Popups/extra_coins/Box/BtnClose")) << "the way back is there at once";
    h.tap("Popups/extra_coins/Box/BtnClose");
    h.frames(40);
    EXPECT_EQ(h.openPopup(), "");
    EXPECT_TRUE(h.shopShown()) << "back in the shop the store was opened from";
}

// A first start asks about ads consent over the home screen, alone: the steering tutorial waits
// for play. The answer is saved; play begins with a tap and then the tutorial shows; the first
// touch closes it and it is saved as seen.
TEST(Reachable, FirstStartAsksForConsentAloneAndTheTutorialWaitsForPlay) {
    TempDataDir data;
    {
        Home h;
        h.frames(60);
        EXPECT_EQ(h.openPopup(), "consent");
        EXPECT_EQ(h.popups().activePopups.size(), 1u) << "nothing else over the home screen";
        h.tap("Popups/consent/Box/BtnYes");
        h.frames(40);
        EXPECT_TRUE(h.atHome());
        EXPECT_EQ(h.openPopup(), "");

        h.tap("Menus/Screens/main/TapArea");
        h.frames(30);
        EXPECT_EQ(h.openPopup(), "tutorial");
        EXPECT_TRUE(h.allOut());
        h.tap("Popups/tutorial/Mask");
        h.frames(40);
        EXPECT_EQ(h.openPopup(), "");
        EXPECT_NE(readFile(data.file("save.json")).find(R"("gameplayCompleted":true)"), std::string::npos)
            << "saved as seen when it closes";
        EXPECT_TRUE(hasAnalytics(R"({"sdk":"analytics","call":"progression","status":"Start","p1":"Level 1"})"));
    }
    // The answer is kept.
    EXPECT_NE(readFile(data.file("save.json")).find(R"("consent_status":1)"), std::string::npos);
}

// The consent card is modal: a drag under it starts no run and a tap on a home entry opens nothing;
// the answer is in save.json at once; the tutorial comes with the first drag after it.
TEST(Reachable, NoRunStartsUnderTheConsentCardAndAfterYesTheTutorialShows) {
    TempDataDir data;
    Home h;
    h.frames(60);
    ASSERT_EQ(h.openPopup(), "consent");
    // The card's dim layer covers the whole screen, above the home screen's controls.
    Json blocker = h.find("Popups/consent/Blocker");
    ASSERT_TRUE(blocker.is_object());
    EXPECT_TRUE(blocker["raycast"].get<bool>());
    EXPECT_EQ(blocker["rect"], Json::parse("[0,0,1080,1920]"));
    game::GameController* controller = h.world.findObjectOfType<game::GameController>();
    auto runner = [&] { return controller->currentLevelScreen->getComponentInChildren<game::RootController>(); };
    ASSERT_NE(runner(), nullptr);
    const float headX = runner()->rootObject->transform().position().x;
    // A player's drag across the level under the card, then a tap where the LEVELS entry shows.
    const engine::Vec2 at{540, 500};
    h.world.input.queuePointer(engine::PointerEvent::Kind::Down, at);
    h.frames(1);
    for (int i = 1; i <= 20; ++i) {
        h.world.input.queuePointer(engine::PointerEvent::Kind::Move, {at.x + i * 8.0f, at.y});
        h.frames(1);
    }
    h.world.input.queuePointer(engine::PointerEvent::Kind::Up, {at.x + 160.0f, at.y});
    h.frames(30);
    const engine::Vec2 levels = uidump::at(h.find(kEntries + "BtnLevels"));
    h.world.input.queuePointer(engine::PointerEvent::Kind::Down, levels);
    h.frames(1);
    h.world.input.queuePointer(engine::PointerEvent::Kind::Up, levels);
    h.frames(30);
    EXPECT_FALSE(runner()->gameStarted) << "no run begins under the question";
    EXPECT_EQ(runner()->rootObject->transform().position().x, headX);
    EXPECT_EQ(h.popups().activePopups.size(), 1u);
    EXPECT_EQ(h.openPopup(), "consent") << "nothing opens over or under the question";
    EXPECT_TRUE(h.levelStarts.size() == 1u);

    h.tap("Popups/consent/Box/BtnYes");
    // Handed to the writer at the end of the frame that took the answer; on disk once it is done.
    if (game::SaveManager* store = game::SaveManager::InstanceIfExists()) store->WaitForWrites();
    EXPECT_NE(readFile(data.file("save.json")).find(R"("consent_status":1)"), std::string::npos) << "the answer is saved at once";
    EXPECT_EQ(readFile(data.file("save.json")).find(R"("gameplayCompleted":true)"), std::string::npos);
    h.frames(40);
    EXPECT_EQ(h.openPopup(), "");
    h.world.input.queuePointer(engine::PointerEvent::Kind::Down, at);
    h.frames(1);
    for (int i = 1; i <= 6; ++i) {
        h.world.input.queuePointer(engine::PointerEvent::Kind::Move, {at.x + i * 5.0f, at.y});
        h.frames(1);
    }
    h.frames(30);
    EXPECT_TRUE(runner()->gameStarted);
    EXPECT_EQ(h.openPopup(), "tutorial");
    h.world.input.queuePointer(engine::PointerEvent::Kind::Up, {at.x + 30.0f, at.y});
    h.frames(1);
}

// On the first start of a new day the due popups come one at a time in the main scene's start-up
// order: the unanswered consent question, the daily gift (closed by taking a box, coins saved),
// then the wheel (closed by its close button); never two at once; then the home screen.
TEST(Reachable, OnANewDayTheDuePopupsOpenOneAfterAnotherConsentGiftThenSpin) {
    TempDataDir data;
    std::ofstream(data.file("save.json")) << R"({"game_manager":{"last_level_completed":0,"num_coins":10,"num_levels_till_next_ad":3,"user_rated":false},)"
                                             R"("daily_spin_manager":{"timestamp":"20200101"},"daily_gift_manager":{"timestamp":"20200101"},)"
                                             R"("tutorial_manager":{"gameplayCompleted":true}})";
    Home h;
    size_t most = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            h.frames(1);
            size_t open = 0;
            for (auto& p : h.popups().activePopups)
                if (p && p->state != game::Popup::State::Hidding) ++open;
            most = std::max(most, open);
        }
    };
    frames(60);
    EXPECT_EQ(h.openPopup(), "consent");
    h.tap("Popups/consent/Box/BtnNo");
    frames(40);
    EXPECT_EQ(h.openPopup(), "daily_gift");
    h.tap("Popups/daily_gift/Panel/Boxes/Box1");
    for (int i = 0; i < 600 && h.openPopup() == "daily_gift"; ++i) frames(1);
    frames(40);
    EXPECT_EQ(h.openPopup(), "dailySpin");
    h.tap("Popups/dailySpin/Panel/BtnClose");
    frames(60);
    EXPECT_EQ(h.openPopup(), "");
    EXPECT_TRUE(h.atHome());
    EXPECT_EQ(most, 1u) << "the popups never stack";
    const std::string saved = readFile(data.file("save.json"));
    EXPECT_NE(saved.find(R"("consent_status":2)"), std::string::npos);
    EXPECT_EQ(saved.find(R"("daily_gift_manager":{"timestamp":"20200101"})"), std::string::npos) << "the gift is stamped as taken";
}

// The level's end shows the success effects, drawn: each has its particles and a renderer for them.
TEST(LevelEnd, ACompletedLevelPlaysItsSuccessEffectsInFrontOfTheCamera) {
    TempDataDir data;
    answerFirstStart(data.path);
    Home h;
    h.frames(60);
    for (const char* name : {"LevelEndEffects/SuccessLeft", "LevelEndEffects/SuccessRight"})
        EXPECT_FALSE(h.world.find(name)->activeSelf()) << name;
    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, game::EventParam());
    h.frames(20);  // played 0.2 s after the banners
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (const char* name : {"LevelEndEffects/SuccessLeft", "LevelEndEffects/SuccessRight"}) {
        SCOPED_TRACE(name);
        engine::GameObject* effect = h.world.find(name);
        ASSERT_TRUE(effect->activeInHierarchy());
        EXPECT_NE(effect->getComponent<engine::ParticleRenderer>(), nullptr);
        auto* particles = effect->getComponent<engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_GT(particles->particleCount(), 0);
        // In front of the camera the level looks through.
        engine::Vec3 ahead = effect->transform().position() - camera->transform().position();
        EXPECT_GT(glm::dot(ahead, camera->transform().forward()), 1.0f);
    }
    // The next level clears them.
    game::GameManager::Instance()->StartLevel(1);
    h.frames(40);
    EXPECT_FALSE(h.world.find("LevelEndEffects/SuccessLeft")->activeSelf());
}
