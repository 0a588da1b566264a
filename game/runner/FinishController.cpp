/*
 * Gathers the judges when the component wakes and the stacked pieces when the finish event
 * arrives, and answers on request whether a dress in the stack can still reach a judge. Judges and
 * pieces are compared by their projection on the runner's forward axis. The answer rests on the
 * line GetGirls records, so that has to run first; it reads the live stack rather than the
 * gathered list, and so also works before the finish event.
 */
#include "game/runner/FinishController.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/GirlController.h"
#include "game/runner/RootController.h"

namespace game {

FD_COMPONENT(FinishController);

void FinishController::visit(engine::Fields& f) {
    f("girlControllers", girlControllers);
    f("collectibles", collectibles);
    f("collectibleParent", collectibleParent);
    f("GirlsParent", GirlsParent);
    f("rootController", rootController);
}

void FinishController::Awake() {
    GetGirls();
    // A finish controller already set on the runner is kept; this one only fills an empty place.
    if (RootController* runner = rootController.get())
        if (!runner->finishController) runner->finishController = this;
}

// The stack parent has made room for every piece of the level by now (its Awake): the finish
// gathers the stack into a list with the same room, made while the level is built.
void FinishController::Start() {
    if (engine::GameObject* parent = collectibleParent.get()) collectibles.reserve(static_cast<size_t>(parent->childRoom()));
}

void FinishController::OnEnable() {
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::REACHED_FINISH, this, &FinishController::GetDresses);
}

void FinishController::OnDisable() {
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::REACHED_FINISH, this, &FinishController::GetDresses);
}

void FinishController::GetGirls() {
    engine::GameObject* parent = GirlsParent.get();
    if (!parent) return;
    RootController* runner = rootController.get();
    // Without a runner the axis is +z, the same fallback as in stackPassedLastJudge: both sides of
    // its comparison must lie on one axis.
    const engine::Vec3 forward = runner ? runner->transform().forward() : engine::Vec3(0, 0, 1);
    for (int i = 0; i < parent->childCount(); ++i) {
        GirlController* girl = parent->child(i)->getComponent<GirlController>();
        if (!girl) continue;
        girlControllers.emplace_back(girl);
        const float along = glm::dot(girl->transform().position(), forward);
        // The first judge sets the line outright, so the initial 0 cannot win over negative
        // places: judges at -8 and -5 give -5.
        lastJudgeLine_ = hasJudges_ ? std::max(lastJudgeLine_, along) : along;
        hasJudges_ = true;
    }
}

void FinishController::GetDresses(EventParam&) { GetCollected(); }

// Appends without clearing, so pieces still stacked at a second finish event are listed again.
void FinishController::GetCollected() {
    engine::GameObject* parent = collectibleParent.get();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i)
        if (CollectibleBehaviour* item = parent->child(i)->getComponent<CollectibleBehaviour>()) collectibles.emplace_back(item);
}

bool FinishController::stackPassedLastJudge() const {
    if (!hasJudges_) return true;
    RootController* runner = rootController.get();
    engine::GameObject* stack = collectibleParent ? collectibleParent.get() : (runner ? runner->CollectiblesParent.get() : nullptr);
    if (!stack) return true;
    const engine::Vec3 forward = runner ? runner->transform().forward() : engine::Vec3(0, 0, 1);
    for (int i = 0; i < stack->childCount(); ++i) {
        const CollectibleBehaviour* item = stack->child(i)->getComponent<CollectibleBehaviour>();
        // Pieces below the first dress stage do not hold the level open.
        if (!item || item->objectIndex < CollectibleBehaviour::kFirstDressStage) continue;
        // A dress on its way to a judge has not been counted yet; it still decides the level.
        if (item->isFinished) return false;
        // With the last judge at 40 and the margin of 1.5, a dress at 41.5 still counts as before
        // her and one at 41.6 has passed.
        if (glm::dot(item->transform().position(), forward) <= lastJudgeLine_ + kPassMargin) return false;
    }
    return true;
}

}  // namespace game
