/*
 * Fills the store's name into the message when it starts, and on the rate button opens the store,
 * saves the player's choice and closes. The popup can work without a package id, a game manager or
 * a save manager, skipping the step that needs it.
 */
#include "game/menus/RateUsPopup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/App.h"
#include "engine/services/Localization.h"
#include "engine/services/LocalizeParams.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveManager.h"

namespace game {

FD_COMPONENT(RateUsPopup);

void RateUsPopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("btnRate", btnRate);
    f("txtMesssage", txtMesssage);
    f("packageId", packageId);
}

void RateUsPopup::Start() {
    if (engine::Text* message = txtMesssage.get())
        if (auto* params = message->gameObject()->getComponent<engine::LocalizeParams>())
            params->setParameterValue("STORE", engine::Localization::getTranslation("rate_us_google_play"));
    engine::Ref<RateUsPopup> self(this);
    if (engine::Button* rate = btnRate.get()) rate->onClick.addListener([self] {
        if (RateUsPopup* p = self.get()) p->onRateUsClicked();
    });
}

void RateUsPopup::onRateUsClicked() {
    // An empty id opens no page, yet the rating is still marked and the popup still closes.
    if (!packageId.empty()) engine::App::openURL(StoreUrl());
    if (GameManager* manager = GameManager::Instance()) {
        // The flag is set before Save so that this save includes it.
        manager->UserRated = true;
        if (SaveManager* save = SaveManager::Instance()) save->Save();
    }
    Hide(false);
}

}  // namespace game
