/*
 * Plays a burst on demand: At finds the scene's celebration, Play moves it to the given place,
 * wakes it and starts the burst routine, which moves the child objects frame by frame and switches
 * the object off at the end.
 */
#include "game/economy/PurchaseCelebration.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "engine/ui/Graphic.h"
#include "game/services/SoundManager.h"

namespace game {

FD_COMPONENT(PurchaseCelebration);

void PurchaseCelebration::visit(engine::Fields& f) {
    f("distance", distance);
    f("duration", duration);
    f("sound", sound);
}

void PurchaseCelebration::At(const engine::RectTransform& place) {
    if (!engine::World::exists()) return;
    // The object is inactive between bursts, so the search has to include inactive ones.
    if (PurchaseCelebration* c = engine::World::current().findObjectOfType<PurchaseCelebration>(true)) c->Play(place);
}

void PurchaseCelebration::Play(const engine::RectTransform& place) {
    ++plays_;
    const auto corners = place.worldCorners();
    // Half the sum of two opposite corners is the centre: (100, 200) and (300, 260) give (200,
    // 230).
    transform().setPosition((corners[0] + corners[2]) * 0.5f);
    gameObject()->setActive(true);
    // A burst still running would move the same sparks and switch the object off in the middle of
    // the new one.
    stopAllRoutines();
    startRoutine(burst());
    if (SoundManager* s = SoundManager::InstanceIfExists()) s->Play(sound);
}

// The sparks leave the centre evenly round, slowing as they go, and fade out on the way.
engine::Routine PurchaseCelebration::burst() {
    engine::GameObject* self = gameObject();
    const int n = self->childCount();
    // With a duration of zero or less the loop would not run at all; 0.01 s gives it at least one
    // pass.
    const float length = duration > 0 ? duration : 0.01f;
    for (float t = 0; t < length; t += engine::Time::deltaTime()) {
        // Halfway through (k = 0.5) eased is 0.75, so a spark has covered three quarters of its
        // way, at scale 0.9 and alpha 0.75.
        const float k = t / length, eased = 1 - (1 - k) * (1 - k);
        for (int i = 0; i < n; ++i) {
            engine::GameObject* spark = self->child(i);
            // With 8 children the sparks stand 45 degrees apart, all turned by 0.35 radians (about
            // 20 degrees).
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(n) + 0.35f;
            engine::RectTransform::of(*spark).setAnchoredPosition({std::cos(angle) * distance * eased, std::sin(angle) * distance * eased});
            spark->transform().setLocalScale(engine::Vec3(1.2f - 0.6f * k));
            if (engine::Graphic* g = spark->getComponent<engine::Graphic>()) g->color.a = 1 - k * k;
        }
        co_await engine::NextFrame();
    }
    self->setActive(false);
}

}  // namespace game
