/*
 * Turns level events into two separate waits. AppearEffect's wait only activates the panel, after
 * a win or a loss; onLevelCompleted fills in the result at once and starts a second wait that also
 * animates it. Only the second is kept in pendingReveal_, so a level start or a further completion
 * stops that one alone.
 */
#include "game/core/EndGameCanvas.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/time/World.h"
#include "game/core/EventManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameController.h"
#include "game/core/LevelCompleteHandler.h"
#include "game/core/LevelScreen.h"
#include "game/runner/RootController.h"

namespace game {

FD_COMPONENT(EndGameCanvas);

void EndGameCanvas::visit(engine::Fields& f) {
    f("panel", panel);
    f("levelsPerGroup", levelsPerGroup);
    // onLevelCompleted divides by this number.
    f.check("levelsPerGroup", [this] { return levelsPerGroup > 0; }, "a group holds at least one level");
}

void EndGameCanvas::OnEnable() {
    using E = GameConstants::LEVEL_EVENTS;
    // LEVEL_COMPLETED gets two listeners, which the bus calls in the order they were added. It
    // does not filter duplicates, so each line here needs its counterpart in OnDisable, or
    // enabling again would make the handler run twice.
    EventManager::StartListening(E::LEVEL_COMPLETED, this, &EndGameCanvas::AppearEffect);
    EventManager::StartListening(E::LEVEL_FAILED, this, &EndGameCanvas::AppearEffect);
    EventManager::StartListening(E::LEVEL_STARTED, this, &EndGameCanvas::onLevelStarted);
    EventManager::StartListening(E::LEVEL_COMPLETED, this, &EndGameCanvas::onLevelCompleted);
}

void EndGameCanvas::OnDisable() {
    using E = GameConstants::LEVEL_EVENTS;
    EventManager::StopListening(E::LEVEL_COMPLETED, this, &EndGameCanvas::AppearEffect);
    EventManager::StopListening(E::LEVEL_FAILED, this, &EndGameCanvas::AppearEffect);
    EventManager::StopListening(E::LEVEL_STARTED, this, &EndGameCanvas::onLevelStarted);
    EventManager::StopListening(E::LEVEL_COMPLETED, this, &EndGameCanvas::onLevelCompleted);
}

void EndGameCanvas::AppearEffect(EventParam&) { startRoutine(AppearEffectAfterSeconds(kRevealSeconds)); }

engine::Routine EndGameCanvas::AppearEffectAfterSeconds(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (engine::RectTransform* p = panel.get()) p->gameObject()->setActive(true);
}

LevelCompleteHandler* EndGameCanvas::handler() const {
    engine::RectTransform* p = panel.get();
    return p ? p->gameObject()->getComponentInChildren<LevelCompleteHandler>(true) : nullptr;
}

void EndGameCanvas::onLevelStarted(EventParam&) {
    // A reveal still waiting from the previous level would otherwise play over the new one.
    stopRoutine(pendingReveal_);
    if (LevelCompleteHandler* h = handler()) h->Hide();
}

void EndGameCanvas::onLevelCompleted(EventParam&) {
    LevelCompleteHandler* h = handler();
    if (!h) return;
    h->Hide();
    GameController* controller = engine::World::current().findObjectOfType<GameController>(true);
    // What the level came to, read as it completes (the level is replaced when the next starts).
    engine::GameObject* played = controller ? controller->currentLevelScreen.get() : nullptr;
    // Each lookup depends on the one before. With no runner, the result shows a count of 0 and a
    // soft fail; with no screen, 0 coins.
    const RootController* runner = played ? played->getComponentInChildren<RootController>() : nullptr;
    const LevelScreen* screen = played ? played->getComponent<LevelScreen>() : nullptr;
    h->ShowResult(runner ? runner->GirlCount : 0, !runner || runner->softFail, screen ? screen->coinsEarned : 0);
    const int group = std::max(1, levelsPerGroup);
    const int level = controller ? std::max(0, controller->currentLevel) : 0;
    stopRoutine(pendingReveal_);
    // The remainder gives the place in the group, counted from 1: with groups of 5, level 4 gives
    // 5 (a full group), level 5 gives 1 and level 7 gives 3.
    pendingReveal_ = startRoutine(revealLevelComplete(kRevealSeconds, level % group + 1));
}

engine::Routine EndGameCanvas::revealLevelComplete(float seconds, int numCompleted) {
    co_await engine::WaitForSeconds(seconds);
    // The panel is looked up again after the wait, as it may have gone meanwhile. It must be
    // activated first, because the animation starts only if the handler is active in the
    // hierarchy.
    if (engine::RectTransform* p = panel.get()) p->gameObject()->setActive(true);
    if (LevelCompleteHandler* h = handler(); h && h->gameObject()->activeInHierarchy())
        h->startRoutine(h->AnimateLevelComplete(numCompleted, std::max(1, levelsPerGroup)));
}

}  // namespace game
