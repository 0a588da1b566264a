#pragma once
// A particle effect: particles born on its object (cone, sphere or point shape), then living in
// world space with their own speed, size, colour and gravity until their lifetime ends.
// Simulated on game time by the ParticleSimulation after Update, routines and tweens, while its
// object is active and it is enabled.
//
// With `collision` on, each particle's step is tested against contact shapes through the
// ParticleCollision query; a hit costs it `lifetimeLoss` of its lifetime and bounces it by
// `bounce`. After a step with hits, every component on this object gets
// OnParticleCollision(other) once per object hit, and getCollisionEvents(other) lists the hits.
#include <cstdint>
#include <vector>

#include "engine/anim/FloatRange.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

struct ParticleCollisionEvent {
    Vec3 intersection{0};
    Vec3 normal{0};
    Vec3 velocity{0};  // the particle's velocity when it hit
    Ref<GameObject> other;
};

class ParticleSystem : public Component {
public:
    enum class Shape { Cone, Sphere, Point };

    struct Burst {
        float time = 0;  // seconds into each cycle of `duration`
        int count = 10;
        int cycles = 1;
        float interval = 0.01f;
        void visit(Fields& f);
    };

    // Content fields.
    float duration = 5;  // one cycle of emission
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    Color startColor;
    float gravityModifier = 0;  // times 9.81 downwards
    float rateOverTime = 10;    // particles a second
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float angle = 25;           // cone: half-angle in degrees around the object's forward axis
    float radius = 1;           // cone base and sphere
    int maxParticles = 1000;
    bool collision = false;
    int collidesWith = -1;      // layer mask
    float bounce = 0;           // share of the speed kept off a surface
    float lifetimeLoss = 1;     // share of the lifetime a hit costs (1: dies)
    int randomSeed = 0;         // 0: drawn from the engine's randomness when created

    void visit(Fields& f) override;
    void OnEnable() override;

    void play();
    // Stops emitting; with `clear` the living particles go too.
    void stop(bool clear = false);
    void clear();
    // Emits `count` particles now.
    void emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }  // seconds into the current cycle

    // Hits of the last step on `other`, appended to `out`; answers how many.
    int getCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const;
    const std::vector<ParticleCollisionEvent>& collisionEvents() const { return events_; }

    // One step of `dt` game seconds; called by the ParticleSimulation.
    void simulate(float dt);

private:
    friend class ParticleSimulation;
    float random01();
    void seedStream();
    void spawn(int count);
    void emitBursts(float from, float to, bool includeEnd);
    void collide(Particle& p, const Vec3& next);
    void report();

    std::vector<Particle> particles_;
    std::vector<ParticleCollisionEvent> events_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitCarry_ = 0;  // fraction of a particle owed by the rate
    bool firstStep_ = false;
    uint64_t rng_ = 0;
    bool listed_ = false;
};

}  // namespace engine
