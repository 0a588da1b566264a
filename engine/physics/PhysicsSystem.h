#pragma once
// The contact pass of each physics step (after the step's FixedUpdate calls):
//   1. non-kinematic bodies move along their velocity; every body's velocity is measured;
//   2. shapes are brought up to date: a shape whose object and ancestors kept their placement,
//      parent and scale costs a comparison, nothing more;
//   3. the broad phase finds candidate pairs, exact tests decide which touch;
//   4. pairs that stopped touching report their exits, then new pairs report their enters, each
//      ordered by the two shapes' ids (the order in which they started taking part), first to
//      the components of the older shape's object, then to the other's.
// A contact reaches every component of an active object that is not being destroyed (enabled
// or not, as trigger and collision messages usually do). Exits caused by a shape being
// disabled, deactivated or destroyed are reported at that moment, to the sides that had been
// told of the enter.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/Ref.h"
#include "engine/time/World.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void fixedStep() override;

    // Registration, by the components while they are enabled.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);

    // Brings every shape's geometry up to date (queries call it).
    void sync();
    // Shapes now taking part, with their current geometry (after sync()), in no set order:
    // f(id, collider, geometry, bounds, body).
    template <class F> void forEachShape(F&& f) const;

    // Introspection for tests and tools.
    size_t shapeCount() const { return shapes_.size() - free_.size(); }
    size_t movingShapeCount() const { return movingCount_; }
    size_t pairCount() const { return pairs_.size(); }
    size_t staticRebuilds() const { return staticRebuilds_; }
    bool touching(const Collider& a, const Collider& b) const;

private:
    struct Link {
        const GameObject* object;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    struct Shape {
        Collider* collider = nullptr;
        uint32_t id = 0;
        WorldShape geometry;
        Aabb box;
        Rigidbody* body = nullptr;  // none: static
        std::vector<Link> chain;     // the object and its ancestors as last seen
        float dimensions[6] = {};    // the collider's own centre and size as last seen
        uint32_t bodyEpoch = 0;
        uint32_t gridGeneration = 0;  // static grid this shape is filed in (0: none)
        bool fresh = true;
        std::vector<uint64_t> pairs;  // keys of the pairs it is in
    };
    struct Pair {
        uint32_t slotA, slotB;  // A has the lower id
        bool trigger;
        uint8_t told = 0;       // 1: A had the enter, 2: B had it
        uint64_t stamp = 0;
        ContactInfo contact;    // seen from A
    };
    enum class EventKind : uint8_t { Exit, Enter };
    struct Event {
        EventKind kind;
        bool trigger;
        uint8_t told;
        uint64_t key;
        Ref<Collider> a, b;
        ContactInfo contact;
    };

    static uint64_t pairKey(uint32_t idA, uint32_t idB) { return static_cast<uint64_t>(idA) << 32 | idB; }
    void moveBodies(float dt);
    bool refresh(Shape& s);
    void rebuildStatic();
    void findContacts();
    void touch(uint32_t slotA, uint32_t slotB);
    void endPair(uint64_t key, std::vector<Event>& out);
    void dispatch(std::vector<Event>& events);
    void deliver(const Event& e);
    void send(Collider& self, Collider& other, const Event& e, bool selfIsA);

    std::vector<Shape> shapes_;
    std::vector<uint32_t> free_;
    std::vector<Rigidbody*> bodies_;
    std::unordered_map<uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    std::vector<BroadPhase::Proxy> dynamic_, staticProxies_;
    BroadPhase broad_;
    uint32_t nextId_ = 1;
    uint32_t bodyEpoch_ = 1;
    uint32_t gridGeneration_ = 0;
    uint64_t step_ = 0;
    size_t movingCount_ = 0;
    size_t looseCount_ = 0;
    size_t staticRebuilds_ = 0;
};

template <class F> void PhysicsSystem::forEachShape(F&& f) const {
    for (const Shape& s : shapes_)
        if (s.collider) f(s.id, *s.collider, s.geometry, s.box, s.body);
}

}  // namespace engine
