/*
 * Ties a panel's exit to a named event: enabling subscribes, the event starts a routine, and the
 * routine raises the completion event once its wait is over. Disabling unsubscribes again.
 */
#include "game/runner/SlideFeedback.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "game/foundation/EventManager.h"

namespace game {

FD_COMPONENT(SlideFeedback);

void SlideFeedback::visit(engine::Fields& f) {
    f("feedbackEventString", feedbackEventString);
    f("animationTriggerString", animationTriggerString);
    f("waitDelay", waitDelay);
}

void SlideFeedback::OnEnable() {
    if (feedbackEventString.empty()) return;
    // The name is copied because feedbackEventString is public and may change while enabled;
    // OnDisable has to stop listening under the name used here.
    subscribed_ = feedbackEventString;
    EventManager::StartListening(subscribed_, this, &SlideFeedback::OnEvent);
}

void SlideFeedback::OnDisable() {
    if (subscribed_.empty()) return;
    EventManager::StopListening(subscribed_, this, &SlideFeedback::OnEvent);
    subscribed_.clear();
}

void SlideFeedback::OnEvent(EventParam&) { ExecuteFeedback(); }

void SlideFeedback::ExecuteFeedback() { startRoutine(FeedbackSequence()); }

engine::Routine SlideFeedback::FeedbackSequence() {
    engine::Animator* animator = getComponent<engine::Animator>();
    if (animator) animator->setTrigger(animationTriggerString);
    float wait = waitDelay;
    // A negative delay without an animator gives 0, so the completion event goes out without a
    // pause.
    if (wait < 0) wait = animator ? animator->currentStateLength() : 0;
    if (wait > 0) co_await engine::WaitForSeconds(wait);
    EventManager::TriggerEvent(kTutorialCompleted, EventParam());
}

}  // namespace game
