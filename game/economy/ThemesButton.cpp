/*
 * Opens the themes screen on a click and shows or hides its own object as screens change. Start
 * connects the button's click and the ScreenManager's switch notices to the two handlers, and
 * OnDestroy takes the switch subscription back. Visibility depends only on the id of the screen
 * being entered, looked up in hiddenOnScreens.
 */
#include "game/economy/ThemesButton.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/foundation/GameConstants.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/animation/UIAnimation.h"
#include "game/ui/screens/Screen.h"
#include "game/ui/screens/ScreenManager.h"

namespace game {

FD_COMPONENT(ThemesButton);

void ThemesButton::visit(engine::Fields& f) { f("hiddenOnScreens", hiddenOnScreens); }

void ThemesButton::Start() {
    // The listeners capture a Ref instead of this, so a callback that fires after the component is
    // gone finds null and does nothing.
    engine::Ref<ThemesButton> self(this);
    if (engine::Button* b = getComponent<engine::Button>())
        b->onClick.addListener([self] {
            if (ThemesButton* t = self.get()) t->OnButtonClicked();
        });
    ScreenManager* screens = ScreenManager::Instance();
    if (screens)
        screens->SubscribeSwitchingScreens(this, [self](const std::string& from, const std::string& to) {
            if (ThemesButton* t = self.get()) t->OnSwitchingScreens(from, to);
        });
    // Hidden until a screen where it belongs is shown; that may be the screen showing already.
    gameObject()->setActive(false);
    // The subscription reports only later switches, so the current screen is fed in by hand. The
    // from id can be left blank because the handler ignores it.
    if (screens && screens->currentScreen) OnSwitchingScreens("", screens->CurrentScreenId());
}

void ThemesButton::OnDestroy() {
    // Start subscribed with this as the key, so the same pointer identifies what to remove.
    if (ScreenManager* screens = ScreenManager::InstanceIfExists()) screens->UnsubscribeSwitchingScreens(this);
}

void ThemesButton::OnButtonClicked() {
    if (ScreenManager* screens = ScreenManager::Instance()) screens->Show(std::string(GameConstants::nameOf(GameConstants::ScreenID::themes)));
    AnalyticsManager::sendEvent(std::string("themes_opened"), std::string("referrer_name"), std::string("topBar"));
}

void ThemesButton::OnSwitchingScreens(const std::string&, const std::string& toScreenId) {
    // Ids match exactly: with the default list "main" is found and deactivates the object, while
    // "levels" is not found and activates it.
    gameObject()->setActive(std::find(hiddenOnScreens.begin(), hiddenOnScreens.end(), toScreenId) == hiddenOnScreens.end());
}

void ThemesButton::PlayAnimation(UIAnimation& anim) {
    anim.style = UIAnimation::Style::EaseOut;
    anim.startOnFirstFrame = true;
    anim.Play();
}

}  // namespace game
