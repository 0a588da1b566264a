/*
 * Invokes one reaction list when an accepted object enters the trigger and another when it leaves;
 * accepts() decides which objects count. The file also registers, by name, the operations that
 * content can bind to.
 */
#include "game/runner/TriggerEventListener.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/time/World.h"
#include "game/runner/ContactListenerOperations.h"

namespace game {

FD_COMPONENT(TriggerEventListener);

namespace {
// The lambda runs during static initialization, so the names are defined without a call from
// elsewhere; the bool only gives it a place to run.
const bool defined = [] {
    defineListenerOperations<TriggerEventListener>("TriggerEventListener");
    engine::ReactionList::define("TriggerEventListener.DisableAnimation", [](engine::GameObject& g, const engine::Json&) {
        if (auto* l = listenerOn<TriggerEventListener>(g, "DisableAnimation")) l->DisableAnimation();
    });
    // Unlike DisableAnimation, this looks up no listener on the target: it destroys whichever
    // object the reaction hands it.
    engine::ReactionList::define("TriggerEventListener.DestroyObject",
                                 [](engine::GameObject& g, const engine::Json&) { engine::destroy(&g); });
    return true;
}();
}  // namespace

void TriggerEventListener::DisableAnimation() {
    if (engine::Animator* a = getComponent<engine::Animator>()) a->setEnabled(false);
}

void TriggerEventListener::DestroyObject(engine::GameObject& g) { engine::destroy(&g); }

void TriggerEventListener::OnTriggerEnter(engine::Collider& other) {
    if (engine::GameObject* g = other.gameObject(); g && accepts(*g)) onCollisionEnter.invoke();
}

void TriggerEventListener::OnTriggerExit(engine::Collider& other) {
    if (engine::GameObject* g = other.gameObject(); g && accepts(*g)) oCollisionExit.invoke();
}

}  // namespace game
