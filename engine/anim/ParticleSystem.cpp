/*
 * Emits particles by rate, in bursts and on request, then ages and moves them and reports what
 * they hit. OnEnable lists the component with ParticleSimulation, whose updates call simulate;
 * play resets the clock from which simulate works out what to spawn. emitting_ means new particles
 * are still due, while playing_ lasts until the final particle has died, unless stop ends both.
 * events_ holds the hits of one step: emptied as simulate begins, filled by collide, and still
 * there for the listeners that report calls.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleCollision.h"
#include "engine/anim/ParticleSimulation.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Random.h"
#include "engine/time/World.h"

namespace engine {

FD_COMPONENT(ParticleSystem);

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Burst::visit(Fields& f) {
    f("time", time);
    f("count", count);
    f("cycles", cycles);
    f("interval", interval);
}

void ParticleSystem::visit(Fields& f) {
    f("duration", duration);
    f("looping", looping);
    f("playOnAwake", playOnAwake);
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startColor", startColor);
    f("gravityModifier", gravityModifier);
    f("rateOverTime", rateOverTime);
    f("bursts", bursts);
    f.enumeration("shape", shape, {"Cone", "Sphere", "Point"});
    f("angle", angle);
    f("radius", radius);
    f("maxParticles", maxParticles);
    f("collision", collision);
    f("collidesWith", collidesWith);
    f("bounce", bounce);
    f("lifetimeLoss", lifetimeLoss);
    f("randomSeed", randomSeed);
}

void ParticleSystem::seedStream() {
    rng_ = randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : Random::next();
    // Xorshift never leaves zero, and random01 reads zero as "not seeded yet".
    if (rng_ == 0) rng_ = 0x9E3779B97F4A7C15ull;
}

void ParticleSystem::OnEnable() {
    // An entry stays listed until the simulation's next cleanup, so switching off and on before
    // then must not add a second one, which would step the system twice per frame.
    if (!listed_) {
        listed_ = true;
        World::current().system<ParticleSimulation>().add(*this);
    }
    if (playOnAwake && !playing_) play();
}

float ParticleSystem::random01() {
    // xorshift64*: a stream of its own, so effects do not shift the game's random draws.
    if (rng_ == 0) seedStream();  // at the first draw, so a seed set after creation counts
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits divided by 2^24, which a float holds exactly: the result can be 0 but stays
    // below 1.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::play() {
    // A system that has finished emitting but still has living particles passes this test and
    // begins a new cycle.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    firstStep_ = true;
}

// Particles that are kept go on moving and ageing, since simulate steps them whether or not the
// system is playing.
void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    emitting_ = false;
    if (clearParticles) clear();
}

void ParticleSystem::clear() {
    particles_.clear();
    events_.clear();
}

bool ParticleSystem::isEmitting() const { return playing_ && emitting_; }

void ParticleSystem::emit(int count) { spawn(count); }

void ParticleSystem::spawn(int count) {
    if (!gameObject()) return;
    const Transform& tr = transform();
    Mat4 toWorld = tr.localToWorld();
    Quat rot = tr.rotation();
    // At the limit the rest of the batch is dropped, not owed: with 995 of 1000 alive, a burst of
    // 10 adds 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec3 local(0), dir(0, 0, 1);
        switch (shape) {
            case Shape::Cone: {
                // A point of the base disc; the further out, the more the direction leans out.
                float a = random01() * 2 * math::kPi, r = std::sqrt(random01());
                // The square root in r spreads points evenly over the disc's area; a plain random
                // radius would crowd the centre.
                Vec2 u(std::cos(a) * r, std::sin(a) * r);
                local = Vec3(u * radius, 0);
                // Capped at 89 degrees because the tangent grows without bound towards 90. With an
                // angle of 45, a particle at the rim leans out by 45 degrees and one halfway out
                // by about 26.6.
                float spread = std::tan(std::clamp(angle, 0.0f, 89.0f) * math::kDeg2Rad);
                dir = glm::normalize(Vec3(u * spread, 1));
                break;
            }
            case Shape::Sphere:
            case Shape::Point: {
                // An even height z with an even angle around the axis covers the sphere evenly.
                // The cube root below does the same for the volume inside it.
                float z = random01() * 2 - 1, a = random01() * 2 * math::kPi, s = std::sqrt(1 - z * z);
                dir = Vec3(s * std::cos(a), s * std::sin(a), z);
                if (shape == Shape::Sphere) local = dir * radius * std::cbrt(random01());
                break;
            }
        }
        Particle p;
        p.position = Vec3(toWorld * Vec4(local, 1));
        // Only the rotation is applied, so the object's scale does not change the speed.
        p.velocity = rot * dir * startSpeed.at(random01());
        p.color = startColor;
        p.size = startSize.at(random01());
        p.lifetime = std::max(startLifetime.at(random01()), 1e-4f);
        particles_.push_back(p);
    }
}

// The window includes `from` but not `to`, so a burst on the border of two steps fires once: at
// 0.1 it belongs to the step 0.1..0.2, not 0..0.1. A cycle count below 1 is taken as 1.
void ParticleSystem::emitBursts(float from, float to, bool includeEnd) {
    for (const Burst& b : bursts) {
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            float at = b.time + static_cast<float>(c) * b.interval;
            bool inside = at >= from && (at < to || (includeEnd && at <= to));
            if (inside) spawn(b.count);
        }
    }
}

void ParticleSystem::simulate(float dt) {
    events_.clear();
    if (emitting_) {
        float from = time_;
        float to = time_ + dt;
        bool first = firstStep_;
        firstStep_ = false;
        // The carry keeps low rates exact across frames: at 10 a second and dt = 0.016 it grows by
        // 0.16, so the seventh step reaches 1.12, spawns one particle and keeps 0.12.
        emitCarry_ += rateOverTime * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        spawn(n);
        if (to >= duration) {
            // Without looping no later window follows, so the end is included and a burst timed
            // exactly at `duration` still fires.
            emitBursts(from, duration, !looping);
            if (looping && duration > 0) {
                // With duration 5, a step from 4.9 to 5.1 fires the bursts in 4.9..5 above, then
                // those in 0..0.1 of the next cycle.
                to = std::fmod(to, duration);
                emitBursts(0, to, false);
            } else {
                emitting_ = false;
                to = duration;
            }
        } else {
            emitBursts(from, to, first && from == to);
        }
        time_ = to;
    }
    Vec3 gravity(0, -kGravity * gravityModifier, 0);
    bool collide = collision && ParticleCollision::query();
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        Vec3 next = p.position + p.velocity * dt;
        if (collide) this->collide(p, next);
        else p.position = next;
    }
    // This also takes particles that collide has just aged past their lifetime: with lifetimeLoss
    // 1 they vanish in the step of the hit, while their events remain to be reported.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    // Comes last because a listener may destroy this system; no member is touched afterwards.
    if (!events_.empty()) report();
}

void ParticleSystem::collide(Particle& p, const Vec3& next) {
    ParticleHit hit;
    if (!ParticleCollision::query()(p.position, next, static_cast<uint32_t>(collidesWith), hit) || !hit.object) {
        p.position = next;
        return;
    }
    // Recorded before the bounce below overwrites the velocity.
    events_.push_back({hit.point, hit.normal, p.velocity, Ref<GameObject>(hit.object)});
    p.age += std::clamp(lifetimeLoss, 0.0f, 1.0f) * p.lifetime;
    Vec3 n = glm::length(hit.normal) > 1e-6f ? glm::normalize(hit.normal) : Vec3(0);
    // Mirrors the velocity at the surface, then scales it: (3, -4, 0) on a normal of (0, 1, 0)
    // with bounce 0.5 becomes (1.5, 2, 0). A normal of no length leaves the direction unchanged.
    p.velocity = (p.velocity - 2 * glm::dot(p.velocity, n) * n) * std::clamp(bounce, 0.0f, 1.0f);
    // Lifted slightly off the surface, so the next step's segment does not start on the shape just
    // hit.
    p.position = hit.point + n * 1e-3f;
}

int ParticleSystem::getCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const {
    int n = 0;
    for (const auto& e : events_)
        if (e.other.get() == &other) {
            out.push_back(e);
            ++n;
        }
    return n;
}

void ParticleSystem::report() {
    // Objects hit, once each, in the order of their first hit.
    std::vector<Ref<GameObject>> hitObjects;
    for (const auto& e : events_)
        if (e.other && std::none_of(hitObjects.begin(), hitObjects.end(), [&](auto& r) { return r == e.other; }))
            hitObjects.push_back(e.other);
    Ref<ParticleSystem> self(this);
    for (auto& other : hitObjects) {
        if (!self || !other) return;
        // Callbacks may add, remove or destroy components, so the calls run over a copied list of
        // references, each checked again just before its call.
        std::vector<Ref<Component>> listeners;
        for (auto& c : gameObject()->components()) listeners.emplace_back(c.get());
        for (auto& c : listeners) {
            if (!self || !other) return;
            if (c && c->isActiveAndEnabled()) c->OnParticleCollision(*other);
        }
    }
}

}  // namespace engine
