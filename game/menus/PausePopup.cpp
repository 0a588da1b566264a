/*
 * Stops game time while the popup is open and gives it back when it goes. OnShowing stores the
 * running time scale and sets it to zero; hiding or destroying the popup ends in resumeTime, which
 * restores it once. `pausing_` marks that a stored scale is waiting to be restored, and both
 * buttons leave through Hide.
 */
#include "game/menus/PausePopup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/foundation/Logger.h"
#include "game/ui/animation/UIAnimation.h"

namespace game {

FD_COMPONENT(PausePopup);

namespace {
constexpr const char* kTag = "PausePopup";
}

void PausePopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("btnResume", btnResume);
    f("btnHome", btnHome);
}

void PausePopup::Start() {
    engine::Ref<PausePopup> self(this);
    if (engine::Button* b = btnResume.get()) b->onClick.addListener([self] {
        if (PausePopup* p = self.get()) p->onResumeClicked();
    });
    if (engine::Button* b = btnHome.get()) b->onClick.addListener([self] {
        if (PausePopup* p = self.get()) p->onHomeClicked();
    });
}

void PausePopup::OnShowing(const std::optional<PopupData>&) {
    // A second showing without a hide between must not store the zero set by the first. With a
    // scale of 1, the first call stores 1, and the second skips this and leaves it at 1.
    if (!pausing_) {
        heldTimeScale_ = engine::Time::timeScale();
        pausing_ = true;
    }
    engine::Time::setTimeScale(0);
    // The opening animations were just made; with game time stopped they run on real time.
    engine::RectTransform* box = animContainer.get();
    // Animations may sit on the popup itself or on its container, so both are searched; a popup
    // without a container adds a null that the loop skips.
    for (engine::GameObject* g : {gameObject(), box ? box->gameObject() : static_cast<engine::GameObject*>(nullptr)})
        if (g)
            for (UIAnimation* a : g->getComponents<UIAnimation>()) a->realtime = true;
    Logger::Log(kTag, "Paused");
}

void PausePopup::resumeTime() {
    if (!pausing_) return;
    pausing_ = false;
    // If time already stood still when the popup opened, the stored scale is 0 and 1 is used
    // instead, so closing always sets time going.
    engine::Time::setTimeScale(heldTimeScale_ > 0 ? heldTimeScale_ : 1.0f);
}

void PausePopup::OnHiding() {
    resumeTime();
    Logger::Log(kTag, "Resumed");
    Popup::OnHiding();
}

// Covers a popup destroyed while still open, which would otherwise leave the time scale at zero.
// After a normal hide the flag is already clear and this does nothing.
void PausePopup::OnDestroy() { resumeTime(); }

void PausePopup::onResumeClicked() { Hide(false); }

void PausePopup::onHomeClicked() {
    Hide(false);
    GameManager* manager = GameManager::InstanceIfExists();
    GameController* controller = manager ? manager->gameController.get() : nullptr;
    // With no manager or controller HOME only closes the popup, just as RESUME does.
    if (!manager || !controller) return;
    // Levels count from 0 in code and from 1 in the log: currentLevel 4 is logged as level 5.
    Logger::Log(kTag, "Leaving level " + std::to_string(controller->currentLevel + 1) + " for the home screen");
    // The level is built again from its start; the home screen comes back over it.
    manager->StartLevel(controller->currentLevel);
}

}  // namespace game
