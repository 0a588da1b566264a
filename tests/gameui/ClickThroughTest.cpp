// The menus driven as a player drives them: the shipped main scene, controls found by name in the
// UI dump (what --dump-ui writes) and tapped at the centre of their rectangles, the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDump.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/menus/MainScreen.h"
#include "game/runner/RootController.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "support/FirstStart.h"
#include "support/LogCapture.h"
#include "support/ProbeMenus.h"
#include "support/UiDumpDriver.h"

using engine::Json;

namespace {

// Player owns the World with the main scene loaded and steps it at a fixed 60 frames a second, so
// the frame counts in the tests stand for time. A test reads an element from the dump, taps it,
// runs frames while things move, then checks the popup manager, the screen manager or the ids
// gathered in closed. Each test makes its TempDataDir and answers the first start before building
// a Player, because the constructor already loads the scene and runs it for a second. Destruction
// runs the other way, so the world quits while the data directory object still exists.
struct Player {
    engine::World world;
    std::vector<std::string> closed;
    // Its value is never used; its address is what the listener is registered with.
    int probe = 0;

    Player() {
        game::DispatcherHelper::CreateInstance();
        EXPECT_TRUE(world.scenes.loadScene("MainScene"));
        // Ids are kept in closing order, and a popup closed without a name still adds an entry, so
        // counts stay right. The callback holds this, so a Player must stay where it was built.
        game::EventManager::StartListening(game::PopupManager::Events::POPUP_CLOSED,
                                           game::EventListener(&probe, "probe", [this](game::EventParam& e) {
                                               closed.push_back(e.paramStr ? *e.paramStr : "<none>");
                                           }));
        frames(60);  // the home menu's entries have slid in
    }
    ~Player() {
        // A test that has already quit the world sets the flag, which keeps the quit from running
        // twice.
        if (!quit) world.applicationQuit();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
    }
    std::vector<Json> dump() { return uidump::read(world); }
    // The element at `path` in the dump, or null.
    Json find(const std::string& path) { return uidump::find(world, path); }
    void tap(const Json& e) {
        // A failed assertion returns from this helper only: the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(e.is_object());
        uidump::tap(world, e);
    }
    void back() { uidump::back(world); }
    game::PopupManager& popups() { return *game::PopupManager::Instance(); }
    game::ScreenManager& screens() { return *game::ScreenManager::Instance(); }
    bool quit = false;
};

}  // namespace

TEST(ClickThrough, EveryHomeEntryOpensItsPopupOrScreenAndTheBackKeyClosesIt) {
    TempDataDir data;
    answerFirstStart(data.path);
    ProbeMenus probes;
    Player p;
    std::vector<Json> entries;
    for (auto& e : p.dump()) {
        std::string path = e["path"];
        // The shop slides its own panel over the home screen rather than opening a popup or a
        // screen; its own click-through test covers it.
        if (path == "Menus/Screens/main/Entries/BtnShop") continue;
        // rfind with position 0 matches only at the start, so this is a prefix test. An entry's
        // parts that are not buttons, or that take no touches, are passed over.
        if (path.rfind("Menus/Screens/main/Entries/", 0) == 0 && e["type"] == "Button" && e["raycast"].get<bool>()) entries.push_back(e);
    }
    ASSERT_GE(entries.size(), 2u);  // the probes at least; every feature's entry besides
    for (const Json& entry : entries) {
        SCOPED_TRACE(entry["path"].get<std::string>());
        // closed grows over the whole loop, so each entry is checked against the count from just
        // before its tap.
        size_t closedBefore = p.closed.size();
        p.tap(entry);
        p.frames(30);
        if (game::Popup* open = p.popups().ActivePopup()) {
            // Read while the popup is still open, to be compared with the id its closing event
            // carries.
            std::optional<std::string> id = p.popups().GetPopupId(*open);
            ASSERT_TRUE(id.has_value());
            p.back();
            ASSERT_EQ(p.closed.size(), closedBefore + 1);
            EXPECT_EQ(p.closed.back(), *id);
        } else {
            EXPECT_NE(p.screens().CurrentScreenId(), "main") << "the entry opened nothing";
            p.back();
            EXPECT_EQ(p.screens().CurrentScreenId(), "main");
        }
        // Half a second for the closing to finish: the next entry is tapped at the rectangle
        // stored before the loop, so the menu must be back in place.
        p.frames(30);
        EXPECT_EQ(p.popups().ActivePopup(), nullptr);
    }
}

TEST(ClickThrough, TwoPopupsTheBackKeyClosesTheNewerAndTheCloseButtonTheOlder) {
    TempDataDir data;
    answerFirstStart(data.path);
    ProbeMenus probes;
    Player p;
    p.tap(p.find("Menus/Screens/main/Entries/BtnProbePopup"));
    p.frames(30);
    p.tap(p.find("Popups/probe_a/Box/BtnOpenB"));
    p.frames(30);
    ASSERT_EQ(p.popups().activePopups.size(), 2u);
    EXPECT_TRUE(p.find("Popups/probe_b/Box/BtnClose")["raycast"].get<bool>());

    p.back();
    EXPECT_EQ(p.closed, std::vector<std::string>{"probe_b"});
    ASSERT_EQ(p.popups().activePopups.size(), 1u);
    p.frames(30);
    EXPECT_TRUE(p.find("Popups/probe_b").is_null());  // closed popups are inactive: not in the dump
    p.tap(p.find("Popups/probe_a/Box/BtnClose"));
    EXPECT_EQ(p.closed, (std::vector<std::string>{"probe_b", "probe_a"}));
    p.frames(30);
    EXPECT_EQ(p.screens().CurrentScreenId(), "main");
    // Both closings were spent on popups; a back key that reached the home screen would have asked
    // to quit.
    EXPECT_FALSE(p.world.quitRequested());
}

TEST(ClickThrough, TheWheelsAwardOpensAboveTheWheelAndTheBackKeyClosesItFirst) {
    TempDataDir data;
    // An output stream does not create missing directories, and without this the save could
    // silently fail to be written.
    std::filesystem::create_directories(data.path);
    // A spin last taken long ago: the wheel opens at the start.
    std::ofstream(std::filesystem::path(data.path) / "save.json") << R"({"daily_spin_manager":{"timestamp":"20200101"}})";
    answerFirstStart(data.path);
    Player p;
    p.frames(30);
    Json spin = p.find("Popups/dailySpin/Panel/BtnSpin");
    ASSERT_TRUE(uidump::tappable(spin)) << "the wheel should be open with its free spin";
    p.tap(spin);
    p.frames(4 * 60);  // three seconds of turning, then the award
    // Drawing follows the dump's order: the award, the newest popup, comes after the wheel.
    int wheel = -1, award = -1, i = 0;
    // An index of -1 means absent, so a missing popup fails its own check before the two positions
    // are compared.
    for (const Json& e : p.dump()) {
        if (e["path"] == "Popups/dailySpin") wheel = i;
        if (e["path"] == "Popups/award") award = i;
        ++i;
    }
    ASSERT_GE(wheel, 0);
    ASSERT_GE(award, 0) << "the award should be open";
    EXPECT_GT(award, wheel);
    const size_t closedBefore = p.closed.size();
    p.back();
    ASSERT_EQ(p.closed.size(), closedBefore + 1);
    EXPECT_EQ(p.closed.back(), "award");
}

TEST(ClickThrough, AScreenSwipesInAndItsBackButtonReturnsHome) {
    TempDataDir data;
    answerFirstStart(data.path);
    ProbeMenus probes;
    Player p;
    EXPECT_TRUE(p.find("Menus/SafeArea/BtnBack").is_null());  // no back button at home
    p.tap(p.find("Menus/Screens/main/Entries/BtnProbeScreen"));
    // Ten frames are a sixth of a second; a swipe made shorter than that would already have x at 0
    // and fail the check below.
    p.frames(10);  // mid-swipe: on its way in from the right
    Json probe = p.find("Menus/Screens/Probe");
    float x = probe["rect"][0].get<float>();
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 1080);
    p.frames(30);
    EXPECT_EQ(p.find("Menus/Screens/Probe")["rect"][0].get<float>(), 0);
    // The home screen's tap area is still listed in the dump but takes no touches while the other
    // screen shows.
    EXPECT_FALSE(p.find("Menus/Screens/main/TapArea")["raycast"].get<bool>());
    EXPECT_EQ(p.screens().CurrentScreenId(), "probe");
    p.tap(p.find("Menus/SafeArea/BtnBack"));
    p.frames(30);
    EXPECT_EQ(p.screens().CurrentScreenId(), "main");
    EXPECT_TRUE(p.screens().backStack.empty());
    EXPECT_TRUE(p.find("Menus/SafeArea/BtnBack").is_null());
}

TEST(ClickThrough, OneDragOnTheHomeScreenPutsTheMenusAwayAndStartsTheRunner) {
    TempDataDir data;
    answerFirstStart(data.path);
    LogCapture log;
    Player p;
    Json tapArea = p.find("Menus/Screens/main/TapArea");
    ASSERT_TRUE(tapArea["raycast"].get<bool>());
    engine::Vec2 at{540, 700};
    p.world.input.queuePointer(engine::PointerEvent::Kind::Down, at);
    p.frames(1);
    for (int i = 1; i <= 10; ++i) {
        // The offset is counted from the starting point, not the last move: 8, 16, up to 80 units,
        // one step a frame.
        p.world.input.queuePointer(engine::PointerEvent::Kind::Move, at + engine::Vec2(8.0f * i, 0));
        p.frames(1);
    }
    // Checked with the finger still down, so it is the drag and not the release that starts the
    // run.
    EXPECT_TRUE(log.has("----->tapped"));
    auto* root = p.world.findObjectOfType<game::RootController>();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->gameStarted);
    // Released where the last move ended, 8 x 10 = 80 units along, so lifting the finger adds no
    // movement.
    p.world.input.queuePointer(engine::PointerEvent::Kind::Up, at + engine::Vec2(80, 0));
    p.frames(30);
    EXPECT_FALSE(p.find("Menus/Screens/main/TapArea")["raycast"].get<bool>());
    // The home screen stays the current one during play; it is faded to alpha 0, not replaced.
    auto* home = dynamic_cast<game::MainScreen*>(p.screens().currentScreen.get());
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->IsPlaying());
    EXPECT_EQ(home->CG()->alpha, 0);
}

TEST(ClickThrough, TheBackKeyOnTheHomeScreenQuitsWithTheGameSaved) {
    TempDataDir data;
    answerFirstStart(data.path);
    Player p;
    p.back();
    EXPECT_TRUE(p.world.quitRequested());
    // The back key only raises a request; the test carries out the quit itself, then sets the flag
    // for the destructor.
    p.world.applicationQuit();
    p.quit = true;
    EXPECT_TRUE(std::filesystem::exists(data.file("save.json")));
}
