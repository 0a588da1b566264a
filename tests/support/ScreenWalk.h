#pragma once
// Every screen and popup of the shipped game, reached one after another in a headless run, with a
// call at each stop: the home screen, every other screen, the shop with each tab and an item not
// yet owned selected, every registered popup (with typical data where it takes some), play with
// the HUD, a failed level with retry and a completed level with its banners and end panel.
// Screens and popups are found in the running game, so new ones are walked without changes here.
// The same data folder and steps give the same stops, so walks in two languages compare stop by stop.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Sprite.h"
#include "game/autoplay/HeadlessSession.h"
#include "game/economy/ShopController.h"
#include "game/economy/ShopItem.h"
#include "game/economy/ShopManager.h"
#include "game/foundation/AwardModel.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/screens/Screen.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/tabs/Tabber.h"
#include "support/UiDumpDriver.h"

namespace screenwalk {

using Visit = std::function<void(const std::string& stop)>;

// Data a popup is opened with in the game; the others open without.
inline std::optional<game::PopupData> dataFor(const std::string& id) {
    if (id == "award") return game::PopupData{game::AwardModel("coin", 25)};
    if (id == "unlock_theme") return game::PopupData{engine::SpritePtr(), 200, 5};
    if (id == "extra_coins" || id == "reward_ad_granted") return game::PopupData{50};
    if (id == "category") {
        game::ShopManager* shop = game::ShopManager::InstanceIfExists();
        if (shop && !shop->Categories().empty()) return game::PopupData{shop->Categories().front().DisplayTitle()};
    }
    return std::nullopt;
}

inline void seconds(game::HeadlessSession& s, double t) { s.frames(static_cast<int>(t * 60 + 0.5)); }

inline void closePopups(game::HeadlessSession& s) {
    // Closing one may open the next (the store leads to the extra-coins offer).
    for (int i = 0; i < 8 && game::PopupManager::Instance()->CloseActivePopup(); ++i) seconds(s, 0.6);
    seconds(s, 0.6);
}

inline void tapPath(game::HeadlessSession& s, const std::string& path, float fx = 0.5f, float fy = 0.5f) {
    engine::Json e = uidump::find(s.world(), path);
    if (!uidump::tappable(e)) {
        ADD_FAILURE() << path << " cannot be tapped: " << e.dump();
        return;
    }
    const engine::Vec2 at = uidump::at(e, fx, fy);
    s.pointerDown(at);
    s.frame();
    s.pointerUp(at);
    s.frame();
}

inline void walk(game::HeadlessSession& s, const Visit& visit) {
    engine::World& world = s.world();
    seconds(s, 1.5);
    closePopups(s);
    visit("home");

    game::ScreenManager* screens = game::ScreenManager::Instance();
    for (game::Screen* screen : world.findObjectsOfType<game::Screen>(true)) {
        const std::string id = screen->Id();
        if (id == screens->HomeScreenId()) continue;
        screens->Show(id);
        seconds(s, 1.0);
        visit("screen " + id);
        screens->Home();
        seconds(s, 1.0);
    }

    if (game::ShopManager* shop = game::ShopManager::InstanceIfExists()) {
        shop->Show({});
        seconds(s, 1.0);
        visit("shop");
        auto* controller = world.findObjectOfType<game::ShopController>(true);
        game::Tabber* tabs = controller ? controller->tabber.get() : nullptr;
        for (size_t tab = 0; tabs && tab < shop->Categories().size(); ++tab) {
            tabs->SetTab(static_cast<int>(tab));
            seconds(s, 1.0);
            // The category's dearest item: not owned, so the buy button shows its price.
            std::vector<game::ShopItem*> tiles = world.findObjectsOfType<game::ShopItem>();
            if (!tiles.empty() && tiles.back()->model) tiles.back()->onSelected(tiles.back()->model);
            s.frames(10);
            visit("shop tab " + std::to_string(tab));
        }
        shop->Hide({});
        seconds(s, 1.0);
    }

    game::PopupManager* popups = game::PopupManager::Instance();
    std::vector<std::string> ids;
    for (game::Popup* p : world.findObjectsOfType<game::Popup>(true))
        if (std::optional<std::string> id = popups->GetPopupId(*p)) ids.push_back(*id);
    for (const std::string& id : ids) {
        popups->Show(id, dataFor(id));
        seconds(s, 0.8);
        visit("popup " + id);
        closePopups(s);
    }

    // Play: the HUD over the level (and the first level's tutorial, when it shows).
    tapPath(s, "Menus/Screens/main/TapArea", 0.5f, 0.3f);
    seconds(s, 1.0);
    visit("play");
    closePopups(s);

    game::EventParam none;
    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_FAILED, none);
    seconds(s, 3.0);
    visit("level failed");
    if (uidump::tappable(uidump::find(world, "HUD/BtnRetry"))) tapPath(s, "HUD/BtnRetry");
    seconds(s, 1.5);
    closePopups(s);

    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, none);
    seconds(s, 1.0);
    visit("level completed");
    seconds(s, 3.0);
    visit("level end panel");
}

}  // namespace screenwalk
