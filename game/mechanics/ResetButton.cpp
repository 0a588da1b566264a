/*
 * Pulses the button with a looping sequence whose sizes are measured from the scale taken in
 * Start, and registers a reaction so scene data can start it.
 */
#include "game/mechanics/ResetButton.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace game {

FD_COMPONENT(ResetButton);

namespace {
const bool highlightOperation = [] {
    engine::ReactionList::define("ResetButton.Highlight", [](engine::GameObject& g, const engine::Json&) {
        if (ResetButton* b = g.getComponent<ResetButton>()) b->Highlight();
    });
    return true;
}();
}  // namespace

void ResetButton::Start() { initialScale = transform().localScale(); }

void ResetButton::Highlight() {
    // Ends a running pulse so that two sequences do not drive the same scale.
    if (mySequence && mySequence->isActive()) mySequence->kill();
    engine::Transform& t = transform();
    mySequence = engine::Sequence::create()
                     ->append(engine::Tween::scale(t, initialScale * 1.2f, 1.0f))
                     ->append(engine::Tween::scale(t, initialScale, 1.0f))
                     ->setLoops(-1);
}

void ResetButton::OnDisable() {
    engine::Button::OnDisable();
    if (mySequence && mySequence->isPlaying()) mySequence->kill();
    // Comes after the kill, because the pulse may have been stopped at any size between 1 and 1.2
    // times.
    transform().setLocalScale(initialScale);
}

}  // namespace game
