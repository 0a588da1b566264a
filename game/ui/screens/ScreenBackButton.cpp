/*
 * Ties a button to the screen switches reported by ScreenManager. Start wires the click to Back,
 * subscribes and then deactivates the object; from there OnSwitchingScreens turns it on when home
 * is left and off when home is reached. A switch between two other screens changes nothing, as the
 * button is already up.
 */
#include "game/ui/screens/ScreenBackButton.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/animation/UIAnimation.h"
#include "game/ui/screens/ScreenManager.h"

namespace game {

FD_COMPONENT(ScreenBackButton);

void ScreenBackButton::visit(engine::Fields& f) { f("fadeDuration", fadeDuration); }

void ScreenBackButton::Start() {
    if (engine::Button* button = getComponent<engine::Button>()) {
        button->onClick.addListener([] {
            if (ScreenManager* m = ScreenManager::Instance()) m->Back();
        });
    } else {
        engine::Log::error("[ScreenBackButton] " + gameObject()->name + " has no Button");
    }
    // The first Show at startup has no screen to leave and so reports no switch; the button has to
    // begin hidden by itself.
    CG()->alpha = 0;
    if (ScreenManager* m = ScreenManager::Instance())
        m->SubscribeSwitchingScreens(this, [this](const std::string& from, const std::string& to) { OnSwitchingScreens(from, to); });
    // The subscription is held by the manager, so its callback still arrives while this object is
    // inactive and can activate it again.
    gameObject()->setActive(false);
}

void ScreenBackButton::OnDestroy() {
    // The stored callback captures this component and must not outlive it.
    if (ScreenManager* m = ScreenManager::InstanceIfExists()) m->UnsubscribeSwitchingScreens(this);
}

void ScreenBackButton::OnSwitchingScreens(const std::string& from, const std::string& to) {
    ScreenManager* m = ScreenManager::InstanceIfExists();
    if (!m) return;
    const std::string& home = m->HomeScreenId();
    if (to == home) {
        UIAnimation* a = UIAnimation::Alpha(*gameObject(), 1, 0, fadeDuration);
        a->style = UIAnimation::Style::EaseOut;
        a->startOnFirstFrame = true;
        a->Play();
        gameObject()->setActive(false);
    } else if (from == home) {
        // The object has been inactive since Start or the last return home, so it is activated
        // before the fade plays.
        gameObject()->setActive(true);
        UIAnimation* a = UIAnimation::Alpha(*gameObject(), 0, 1, fadeDuration);
        a->style = UIAnimation::Style::EaseOut;
        a->startOnFirstFrame = true;
        a->Play();
    }
}

}  // namespace game
