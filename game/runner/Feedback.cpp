/*
 * Slides a panel between its resting height and a raised one, and sets or pulses its text. Awake
 * records the resting height, so it must run before Show or Hide. Both kill the tweens on the
 * panel's transform first, so that opposite slides do not compete.
 */
#include "game/runner/Feedback.h"

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace game {

FD_COMPONENT(Feedback);

void Feedback::visit(engine::Fields& f) {
    f("animationDuration", animationDuration);
    f("offsetY", offsetY);
    f("txtFeedback", txtFeedback);
}

void Feedback::Awake() { initialPosition = transform().localPosition(); }

void Feedback::Start() {
    engine::Vec3 at = transform().localPosition();
    at.y = initialPosition.y;
    transform().setLocalPosition(at);
}

void Feedback::Show() {
    engine::Tween::killAll(transform());
    // The target is counted from the resting height, not the current one, so repeated calls do not
    // add up: from 0 with offset 150 it stays 150.
    engine::Tween::moveLocalY(transform(), initialPosition.y + offsetY, animationDuration)->setEase(engine::Ease::OutBack);
}

void Feedback::Hide(std::function<void()> callback) {
    engine::Tween::killAll(transform());
    auto t = engine::Tween::moveLocalY(transform(), initialPosition.y, animationDuration)->setEase(engine::Ease::InOutBack);
    if (callback) t->onComplete(std::move(callback));
}

void Feedback::setText(const std::string& text) {
    if (engine::Text* t = txtFeedback.get()) t->setText(text);
}

void Feedback::Highlight() {
    engine::Text* t = txtFeedback.get();
    if (!t) return;
    // Scales the text's own transform; -1 loops repeat the punch without end.
    engine::Sequence::create()->append(engine::Tween::punchScale(t->transform(), engine::Vec3(0.1f), 1.0f, 1, 1.0f))->setLoops(-1);
}

}  // namespace game
