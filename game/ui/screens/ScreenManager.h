#pragma once
// Owns the screens, of which one is current; switches between them by their transitions and keeps
// a back stack of screen ids (newest last). The device back key (Escape on a desktop) closes the
// newest popup, else the shop panel, else goes back, else quits on the home screen.
//
// The screens are `screens` plus every Screen directly under screenContainer, in child order:
// placing a screen file there with {"instance": "ui/screens/X"} is all it takes to add it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/foundation/SingletonComponent.h"

namespace game {

class Screen;

class ScreenManager : public SingletonComponent<ScreenManager> {
public:
    using SwitchCallback = std::function<void(const std::string& from, const std::string& to)>;
    using ShowCallback = std::function<void(const std::string& screenId)>;

    std::string homeScreenId = "main";
    std::vector<engine::Ref<Screen>> screens;
    engine::Ref<engine::GameObject> screenContainer;
    std::vector<std::string> backStack;
    engine::Ref<Screen> currentScreen;
    bool isAnimating = false;
    SwitchCallback OnSwitchingScreens;
    ShowCallback OnShowingScreen;

    const std::string& HomeScreenId() const { return homeScreenId; }
    std::string CurrentScreenId() const;

    // Forward to a screen; nothing when it is already current.
    void Show(const std::string& screenId);
    void Back();
    void Home();
    void initializeScreens();

    // Further listeners of screen switches (called after OnSwitchingScreens), by owner.
    void SubscribeSwitchingScreens(const void* owner, SwitchCallback callback);
    void UnsubscribeSwitchingScreens(const void* owner);

    void Show(const std::string& screenId, bool back, bool immediate);
    void ClearBackStack() { backStack.clear(); }
    Screen* GetScreenById(const std::string& id) const;

    // Asked in turn by the back key, after the open popups and before it leaves the screen, each
    // answering whether it took the key: the panels over the current screen (the shop's closes), then
    // the level under way (a run pauses, a level's end goes on). The layers above install them when
    // the game library loads.
    using BackKeyTaker = bool (*)();
    static void setBackOverScreen(BackKeyTaker taker) { backOverScreen_ = taker; }
    static void setBackToLevel(BackKeyTaker taker) { backToLevel_ = taker; }

    void Awake() override;
    void Update() override;
    void visit(engine::Fields& f) override;

private:
    std::vector<std::pair<const void*, SwitchCallback>> switchListeners_;
    static inline BackKeyTaker backOverScreen_ = nullptr;
    static inline BackKeyTaker backToLevel_ = nullptr;
};

}  // namespace game
