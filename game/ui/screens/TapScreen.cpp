/*
 * Hooks the tap button to the event system: once Start has run, a click raises the TAPPED event
 * with a default parameter.
 */
#include "game/ui/screens/TapScreen.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"

namespace game {

FD_COMPONENT(TapScreen);

void TapScreen::visit(engine::Fields& f) { f("btnTap", btnTap); }

void TapScreen::Start() {
    if (!btnTap) {
        engine::Log::error("[TapScreen] " + gameObject()->name + " has no btnTap");
        return;
    }
    // The listener captures nothing, so it does not depend on this component staying alive.
    btnTap->onClick.addListener([] {
        engine::Log::info("----->tapped");
        EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::TAPPED, EventParam());
    });
}

}  // namespace game
