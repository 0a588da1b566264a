/*
 * Feeds the progress bar with the runner's share of the way along z from its starting place to the
 * finish line, and fades the bar's group in and out with the run. The level-started event looks up
 * runner and line and resets the bar; until a runner is found, Update leaves the progress alone
 * and the group fades toward hidden.
 */
#include "game/runner/LevelProgressBar.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/LevelHost.h"
#include "game/runner/RootController.h"

namespace game {

FD_COMPONENT(LevelProgressBar);

void LevelProgressBar::visit(engine::Fields& f) {
    f("bar", bar);
    f("group", group);
}

void LevelProgressBar::OnEnable() {
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &LevelProgressBar::onLevelStarted);
}

void LevelProgressBar::OnDisable() {
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &LevelProgressBar::onLevelStarted);
}

void LevelProgressBar::onLevelStarted(EventParam&) {
    // Cleared first, so nothing of the previous level remains when there is no current one.
    runner_ = nullptr;
    finish_ = nullptr;
    engine::GameObject* level = LevelHost::currentLevel();
    if (level) {
        runner_ = level->getComponentInChildren<RootController>();
        finish_ = level->find("FinishLine");
    }
    if (RootController* r = runner_.get()) startZ_ = r->transform().position().z;
    if (ProgressContainer* b = bar.get()) {
        // Routines still running on the bar are stopped before the reset, so none can write old
        // progress over it.
        b->stopAllRoutines();
        b->Restart();
        b->updateProgress(0);
    }
    if (engine::CanvasGroup* g = group.get()) g->alpha = 0;
}

float LevelProgressBar::share() const {
    const RootController* r = runner_.get();
    const engine::GameObject* line = finish_.get();
    if (!r || !line) return 0;
    const float length = line->transform().position().z - startZ_;
    if (length <= 0) return 1;
    return engine::math::clamp01((r->transform().position().z - startZ_) / length);
}

void LevelProgressBar::showWhileRunning() {
    engine::CanvasGroup* g = group.get();
    if (!g) return;
    const RootController* r = runner_.get();
    const float want = r && r->gameStarted ? 1.0f : 0.0f;
    if (g->alpha == want) return;
    const float step = engine::Time::deltaTime() / kFadeSeconds;
    // The min and max stop the fade exactly on the target, so the equality test above can end it.
    g->alpha = want > g->alpha ? std::min(want, g->alpha + step) : std::max(want, g->alpha - step);
}

void LevelProgressBar::Update() {
    showWhileRunning();
    ProgressContainer* b = bar.get();
    // One update at a time: the next waits until the bar has counted up to the last one.
    if (!b || b->filling() || !runner_) return;
    const float now = share();
    // Gains smaller than one step wait, except at the full share, so the last bit still gets
    // through.
    if (now < b->currentProgress + ProgressContainer::kStep && now < 1) return;
    // The bar does not move backward, and once full it is not updated again every frame.
    if (now <= b->currentProgress) return;
    b->updateProgress(now);
}

}  // namespace game
