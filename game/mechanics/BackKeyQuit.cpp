/*
 * Polls for the back key once a frame and, on the frame it goes down, logs the press before
 * quitting the app.
 */
#include "game/mechanics/BackKeyQuit.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"

namespace game {

FD_COMPONENT(BackKeyQuit);

void BackKeyQuit::Update() {
    if (!engine::EventSystem::backPressedThisFrame()) return;
    engine::Log::info("[BackKeyQuit] Back pressed: quitting");
    engine::App::quit();
}

}  // namespace game
