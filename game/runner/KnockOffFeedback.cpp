/*
 * Turns each knocked-off event into a running count, a rising text, a screen flash and a sound.
 * The handler updates the count, then replaces the two routines that animate the text and the
 * flash, so a new piece restarts both from their first frame. Each routine switches its own object
 * on and, when it runs to its end, off again.
 */
#include "game/runner/KnockOffFeedback.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/services/Localize.h"
#include "engine/services/LocalizeParams.h"
#include "engine/time/Time.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/MainCamera.h"
#include "game/services/SoundManager.h"

namespace game {

FD_COMPONENT(KnockOffFeedback);

void KnockOffFeedback::visit(engine::Fields& f) {
    f("txtKnockedOff", txtKnockedOff);
    f("flash", flash);
    f("soundId", soundId);
    f("gatherSeconds", gatherSeconds);
    f("shownSeconds", shownSeconds);
    f("riseBy", riseBy);
    f("flashAlpha", flashAlpha);
    f("flashSeconds", flashSeconds);
}

// Both start hidden, whatever the content left switched on, until the first event.
void KnockOffFeedback::Awake() {
    if (engine::Text* t = txtKnockedOff.get()) t->gameObject()->setActive(false);
    if (engine::Image* i = flash.get()) {
        i->color.a = 0;
        i->gameObject()->setActive(false);
    }
}

void KnockOffFeedback::OnEnable() {
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::COLLECTIBLE_KNOCKED_OFF, this, &KnockOffFeedback::onKnockedOff);
}

void KnockOffFeedback::OnDisable() {
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::COLLECTIBLE_KNOCKED_OFF, this, &KnockOffFeedback::onKnockedOff);
}

void KnockOffFeedback::onKnockedOff(EventParam& param) {
    const double now = engine::Time::time();
    // The gap is measured from the previous piece, not the first. With 0.35 s, pieces at 10.0,
    // 10.2 and 10.5 count 1, 2, 3, though the last comes 0.5 s after the first. The far-past
    // initial time makes the very first piece count as 1.
    count_ = now - lastAt_ <= gatherSeconds ? count_ + 1 : 1;
    lastAt_ = now;
    engine::GameObject* piece = param.paramObj.get();
    const engine::Vec3 at = piece ? piece->transform().position() : engine::Vec3(0);
    // The old routine is stopped first, or two would write the same position and alpha every
    // frame.
    stopRoutine(textRoutine_);
    textRoutine_ = startRoutine(showText(at));
    stopRoutine(flashRoutine_);
    flashRoutine_ = startRoutine(fadeFlash());
    if (SoundManager* sound = SoundManager::InstanceIfExists(); sound && !soundId.empty()) sound->Play(soundId);
}

// The spot is passed by value, because the routine outlives the handler's local variable.
engine::Routine KnockOffFeedback::showText(engine::Vec3 at) {
    engine::Text* text = txtKnockedOff.get();
    if (!text) co_return;
    engine::GameObject* g = text->gameObject();
    g->setActive(true);
    if (auto* params = g->getComponent<engine::LocalizeParams>()) params->setParameterValue("COUNT", std::to_string(count_));
    else text->setText("-" + std::to_string(count_));
    // Over the spot the pieces left, on the overlay canvas (whose units are screen pixels).
    engine::Vec3 start = g->transform().position();
    if (const engine::Camera* camera = mainCamera()) {
        const engine::Vec3 screen = camera->worldToScreenPoint(at);
        // A point behind the camera has no usable screen place, so the text then starts from where
        // it already is.
        if (screen.z > 0) start = engine::Vec3(screen.x, screen.y, 0);
    }
    // Converts the rise from reference to screen pixels: at scale 0.5, 90 becomes 45.
    const float scale = std::max(1e-3f, g->transform().lossyScale().y);
    for (float t = 0; t < shownSeconds; t += engine::Time::deltaTime()) {
        const float k = shownSeconds > 0 ? t / shownSeconds : 1.0f;
        g->transform().setPosition(start + engine::Vec3(0, riseBy * scale * k, 0));
        // The squared fade keeps the number readable for longer: halfway through, alpha is still
        // 0.75.
        text->color.a = 1.0f - k * k;
        co_await engine::NextFrame();
    }
    g->setActive(false);
}

engine::Routine KnockOffFeedback::fadeFlash() {
    engine::Image* image = flash.get();
    if (!image) co_return;
    image->gameObject()->setActive(true);
    // With a duration of 0 the loop is skipped, so the division below cannot meet a zero.
    for (float t = 0; t < flashSeconds; t += engine::Time::deltaTime()) {
        image->color.a = flashAlpha * (1.0f - t / flashSeconds);
        co_await engine::NextFrame();
    }
    image->color.a = 0;
    image->gameObject()->setActive(false);
}

}  // namespace game
