/*
 * Shows a brief text for each pick-up event while the component is enabled. Awake builds a pool
 * from the first child, and each event starts a routine that borrows a copy, sets it beside those
 * still showing, waits and gives it back. Without a child there is no pool, and events show
 * nothing.
 */
#include "game/runner/PickupTextUI.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"

namespace game {

FD_COMPONENT(PickupTextUI);

void PickupTextUI::visit(engine::Fields& f) {
    f.within("poolSize", poolSize, 0, kMaxPoolSize);
    f("spread", spread);
}

void PickupTextUI::Awake() {
    engine::GameObject* self = gameObject();
    pickupTextTemplate = self->childCount() > 0 ? self->child(0) : nullptr;
    if (engine::GameObject* t = pickupTextTemplate.get()) {
        t->setActive(false);  // the template itself is never shown
        pool_ = std::make_unique<ObjectPool>(t, poolSize, self);
    }
}

void PickupTextUI::OnEnable() {
    EventManager::StartListening(GameConstants::GameEvents::COLLECTIBLE_PICKUP, this, &PickupTextUI::CollectPickups);
}

void PickupTextUI::OnDisable() {
    EventManager::StopListening(GameConstants::GameEvents::COLLECTIBLE_PICKUP, this, &PickupTextUI::CollectPickups);
}

void PickupTextUI::CollectPickups(EventParam&) { startRoutine(CreateTextFeedBack()); }

engine::Routine PickupTextUI::CreateTextFeedBack() {
    engine::GameObject* original = pickupTextTemplate.get();
    if (!original || !pool_) co_return;
    // The place among the texts still showing: 0, -1, +1, -2, +2 steps of the spread, then round again.
    const int together = shownCount() % 5;
    // With three texts showing, together is 3, so step is (3 + 1) / 2 = 2 made negative, and a
    // spread of 40 shifts the copy by -80.
    const float step = static_cast<float>((together + 1) / 2) * (together % 2 == 1 ? -1.0f : 1.0f);
    // Taken only after the count above, which would otherwise include this copy.
    engine::GameObject* copy = pool_->GetObject(gameObject());
    if (!copy) co_return;
    copy->transform().setLocalPosition(original->transform().localPosition() + engine::Vec3(step * spread, 0, 0));
    copy->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
    // The reference, unlike the raw pointer, can be checked after the wait.
    engine::Ref<engine::GameObject> shown(copy);
    co_await engine::WaitForSeconds(kShownSeconds);
    if (engine::GameObject* c = shown.get()) pool_->ReturnObjectToPool(*c);
}

int PickupTextUI::shownCount() const {
    return pool_ ? pool_->size() - pool_->waiting() : 0;
}

}  // namespace game
