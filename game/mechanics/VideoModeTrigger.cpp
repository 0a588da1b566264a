/*
 * Runs one of two reaction lists depending on GameManager's videoMode flag, which the operation
 * defined here flips. The flag is read afresh at each call, so a toggle changes the Update choice
 * from the next call on, while the Start choice stays as it was made.
 */
#include "game/mechanics/VideoModeTrigger.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "game/core/GameManager.h"

namespace game {

FD_COMPONENT(VideoModeTrigger);

namespace {
// A switch for scenes that let the player try video mode.
const bool videoModeOperation = [] {
    engine::ReactionList::define("GameManager.ToggleVideoMode", [](engine::GameObject&, const engine::Json&) {
        if (GameManager* m = GameManager::InstanceIfExists()) m->videoMode = !m->videoMode;
    });
    return true;
}();
}  // namespace

void VideoModeTrigger::visit(engine::Fields& f) {
    f("onStart1", onStart1);
    f("onStart2", onStart2);
    f("onUpdate1", onUpdate1);
    f("onUpdate2", onUpdate2);
}

bool VideoModeTrigger::videoMode() const {
    // Without a manager this counts as video mode off, so onStart2 and onUpdate2 run.
    const GameManager* m = gameManager.get();
    return m && m->videoMode;
}

void VideoModeTrigger::Start() {
    gameManager = engine::Ref<GameManager>(GameManager::InstanceIfExists());
    (videoMode() ? onStart1 : onStart2).invoke();
}

void VideoModeTrigger::Update() { (videoMode() ? onUpdate1 : onUpdate2).invoke(); }

}  // namespace game
