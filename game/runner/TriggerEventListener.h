#pragma once
// Turns trigger contacts of its object into the reactions configured in content.
// Also bindable: "TriggerEventListener.DisableAnimation" (the listener's object) and
// "TriggerEventListener.DestroyObject" (destroys the reaction's target).
#include "game/runner/ContactListener.h"

namespace game {

class TriggerEventListener : public ContactListener {
public:
    void DisableAnimation();
    void DestroyObject(engine::GameObject& g);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
