#pragma once
// Explodes when it touches an object of a detonating layer: plays the explosion, leaves its effect
// scaled to the radius, and reports every object of a damage layer strictly inside the radius
// ("BOMB_EXPLODED", then "BOMB_EXPLODED_NEARBY" with damage, force and radius), shaking the main
// camera once per reported object. A reported object on a moving body is pushed away from the
// blast along the ground, the harder the nearer it was. The bomb itself is gone at the end of
// that frame.
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class Bomb : public engine::Component {
public:
    static constexpr const char* LogTag = "Bomb";
    static constexpr const char* BOMB_EXPLODED = "BOMB_EXPLODED";
    static constexpr const char* BOMB_EXPLODED_NEARBY = "BOMB_EXPLODED_NEARBY";
    static constexpr const char* DAMAGE = "DAMAGE";
    static constexpr const char* EXPLOSION_FORCE = "EXPLOSION_FORCE";
    static constexpr const char* EXPLOSION_RADIUS = "EXPLOSION_RADIUS";

    int detonateMask = 0;
    int damageTriggerMask = 0;
    float explosionRadius = 1;
    float explosionForce = 0;
    engine::Ref<engine::GameObject> explosionTemplate;
    float explosionScaleMultiplier = 1;
    float damage = 0;

    void ExplosionEffect();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void touched(engine::GameObject& other);
    void reportNearby(const engine::Vec3& center);
    void push(engine::Collider& shape, const engine::Vec3& center) const;
    bool usable_ = true;  // false when its content cannot make an explosion
};

}  // namespace game
