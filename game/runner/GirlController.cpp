/*
 * Dresses the girl in the item set in `collectible` and moves her down the catwalk. ChangeClothes
 * starts it all: it sets forwardSpeed and clotheChanged and updates the counts in the shared
 * RootController. From then on Update moves her every frame and, once the runner reports softFail,
 * keeps asking CheckFinish until `finishing` is set.
 */
#include "game/runner/GirlController.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/RootController.h"
#include "game/runner/RunnerAnimation.h"

namespace game {

FD_COMPONENT(GirlController);

void GirlController::visit(engine::Fields& f) {
    f("collectible", collectible);
    f("dressMeshes", dressMeshes);
    f("dressIndex", dressIndex);
    f("bikinies", bikinies);
    f("animator", animator);
    f("speed", speed);
    f("forwardSpeed", forwardSpeed);
    f("rootController", rootController);
    f("finishing", finishing);
    f("clotheChanged", clotheChanged);
}

void GirlController::Awake() {
    animator = gameObject()->getComponentInChildren<engine::Animator>(true);
}

// `collectible` has to be set beforehand; without it the method returns before changing anything.
void GirlController::ChangeClothes() {
    CollectibleBehaviour* item = collectible.get();
    if (!item) return;
    dressIndex = item->objectIndex;
    if (dressIndex > 1)
        if (engine::GameObject* b = bikinies.get()) b->setActive(false);
    // Models start at stage 2: stage 2 takes dressMeshes[0], stage 4 takes dressMeshes[2]. A stage
    // outside the list only logs a warning, and she still walks and is counted.
    const int model = dressIndex - 2;
    if (model >= 0 && model < static_cast<int>(dressMeshes.size())) {
        if (engine::SkinnedMeshRenderer* dress = dressMeshes[static_cast<size_t>(model)].get()) {
            dress->gameObject()->setActive(true);
            dress->setEnabled(true);
            if (item->dressMat) dress->setSharedMaterial(item->dressMat);
        }
    } else {
        engine::Log::warning(gameObject()->name + " has no dress model for stage " + std::to_string(dressIndex));
    }
    // Update walks along the transform's forward, so this rotation also sets the walking
    // direction.
    transform().setRotation(engine::Quat(1, 0, 0, 0));
    forwardSpeed = speed;
    playAnimation(animator.get(), "CatWalk");
    if (RootController* runner = rootController.get()) {
        runner->GirlCount += 1;
        clotheChanged = true;
        runner->dresscount -= 1;
    } else {
        clotheChanged = true;
    }
}

void GirlController::Update() {
    engine::Transform& t = transform();
    if (forwardSpeed != 0) t.translate(t.forward() * (forwardSpeed * engine::Time::deltaTime()));
    RootController* runner = rootController.get();
    // `finishing` works as a latch; without it "Rejected" would be started again every frame.
    if (runner && runner->softFail && !finishing) CheckFinish();
}

void GirlController::CheckFinish() {
    if (!clotheChanged) return;
    RootController* runner = rootController.get();
    if (!runner) return;
    // At or below the limit she stops at once. Above it she walks on, and the check repeats each
    // frame until the runner's Finish is set.
    if (runner->GirlCount <= RootController::kMaxJudgesOfSoftFail) {
        forwardSpeed = 0;
        playAnimation(animator.get(), "Rejected");
        finishing = true;
    }
    if (runner->GirlCount > RootController::kMaxJudgesOfSoftFail && runner->Finish) finishing = true;
}

void GirlController::SoftFail() {
    forwardSpeed = 0;
    playAnimation(animator.get(), "Rejected");
}

}  // namespace game
