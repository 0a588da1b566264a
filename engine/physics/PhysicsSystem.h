#pragma once
// The contact pass of each physics step (after the step's FixedUpdate calls):
//   1. non-kinematic bodies move along their velocity; bodies with solid shapes have their
//      velocity measured;
//   2. shapes are brought up to date: every moving shape, and the static ones whose placement
//      changed (their transforms tell, see TransformWatcher) or that were told of with
//      Collider::shapeChanged(); a static shape that stays where it is costs nothing. Static
//      shapes that changed are taken out of the static grid until it is refiled;
//   3. the broad phase finds candidate pairs, exact tests decide which touch, and the touching
//      pairs are merged with the last step's (ContactPairs);
//   4. pairs that stopped touching report their exits, then new pairs report their enters, each
//      ordered by the two shapes' ids (the order in which they started taking part), first to
//      the components of the older shape's object, then to the other's.
// So a step's work grows with the moving shapes and what changed, not with the still ones.
// A contact reaches every component of an active object that is not being destroyed (enabled
// or not, as trigger and collision messages usually do). Exits caused by a shape being
// disabled, deactivated or destroyed are reported at that moment, to the sides that had been
// told of the enter.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPairs.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/Ref.h"
#include "engine/time/World.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsSystem : public System, public TransformWatcher {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void fixedStep() override;

    // Registration, by the components while they are enabled.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    // A shape's own centre, size or kind changed (Collider::shapeChanged()).
    void shapeChanged(Collider& c);
    void placementChanged(Transform& t) override;

    // Brings every shape's geometry up to date (queries call it).
    void sync();
    // Shapes now taking part, with their current geometry (after sync()), in no set order:
    // f(id, collider, geometry, bounds, body).
    template <class F> void forEachShape(F&& f) const;

    // Introspection for tests and tools.
    size_t shapeCount() const { return shapes_.size() - free_.size(); }
    size_t movingShapeCount() const { return moving_.size(); }
    size_t pairCount() const { return pairs_.size(); }
    size_t staticRebuilds() const { return staticRebuilds_; }
    bool touching(const Collider& a, const Collider& b) const;

private:
    static constexpr uint32_t kNone = ~0u;
    // What the pair search reads of every shape, kept apart from the rest for a compact scan.
    struct Hot {
        uint32_t id = 0;              // 0: the slot is free
        uint32_t gridGeneration = 0;  // static grid this shape is filed in (0: none)
        Rigidbody* body = nullptr;    // none: static
        bool trigger = false;
    };
    struct Shape {
        Collider* collider = nullptr;
        const GameObject* object = nullptr;       // its object as last seen...
        std::vector<const GameObject*> ancestors;  // ...and the objects above it
        uint64_t parentsSeen = 0;                  // GameObject::parentChanges() when they were compared
        bool moved = true;                         // its transform told of a move since
        float dimensions[6] = {};     // the collider's own centre and size as last seen
        uint32_t bodyEpoch = 0;
        bool fresh = true;
        bool queued = false;          // in queue_: looked at in the next step
        uint32_t movingAt = kNone;    // place in moving_
        uint32_t looseAt = kNone;     // place in loose_
        uint32_t nextOnObject = kNone;  // the next shape of the same object
        std::vector<uint64_t> pairs;  // keys of the pairs it is in
    };

    enum class EventKind : uint8_t { Exit, Enter };
    // A contact to report. Step events name their shapes by slot (a shape that goes away frees
    // its slot, which the check sees); events of a shape going away hold handles instead.
    struct Event {
        EventKind kind;
        bool trigger;
        uint8_t told;
        uint64_t key;
        Collider* a;
        Collider* b;
        uint32_t slotA, slotB;
        ContactInfo contact;
        uint32_t pair = 0;  // enters: its position in the pair list
        Ref<Collider> heldA, heldB;  // events of a shape going away
    };
    bool present(const Event& e, bool sideA) const;

    static uint64_t pairKey(uint32_t idA, uint32_t idB) { return static_cast<uint64_t>(idA) << 32 | idB; }
    void moveBodies(float dt);
    bool refresh(uint32_t slot);
    // Brings one shape up to date and files it in the list of moving or loose ones.
    void look(uint32_t slot);
    [[gnu::always_inline]] inline void addProxy(uint32_t slot, const Aabb& box);
    void rebuildStatic();
    void queue(uint32_t slot);
    static void place(std::vector<uint32_t>& list, uint32_t slot, uint32_t& at);
    void unplace(std::vector<uint32_t>& list, uint32_t& at, bool moving);
    void findContacts();
    BroadPhase::Proxy proxy(uint32_t slot) const;
    void touch(const BroadPhase::Proxy& a, const BroadPhase::Proxy& b);
    Event exitOf(const ContactPair& p, const std::vector<ContactInfo>& contacts) const;
    void dispatch(std::vector<Event>& events);
    void deliver(const Event& e);
    void send(Collider& self, Collider& other, const Event& e, bool selfIsA);

    std::vector<Shape> shapes_;  // by slot, with hot_, geometry_ and bounds_
    std::vector<Hot> hot_;
    std::vector<WorldShape> geometry_;
    std::vector<Aabb> bounds_;  // of geometry_
    std::vector<uint32_t> free_;
    std::vector<uint32_t> queue_;   // shapes to look at in the next step
    std::vector<uint32_t> moving_;  // shapes with a body
    std::vector<uint32_t> loose_;   // static shapes not in the static grid
    std::vector<Rigidbody*> bodies_;
    ContactPairs pairs_;
    std::vector<ContactPair> found_;
    // Where solid pairs met: in the last step (what pairs_ points into) and in this one.
    std::vector<ContactInfo> contacts_, foundContacts_;
    std::vector<Event> events_, enters_;  // this step's exits and enters
    struct Change {
        ContactPair pair;
        bool renewed;       // the pair goes on with the other kind of contact
        uint32_t position;  // started: its place in the pair list
    };
    std::vector<Change> ended_, started_;
    std::vector<BroadPhase::Proxy> dynamic_, staticProxies_;
    size_t proxies_ = 0;  // filled in dynamic_ so far in this step
    BroadPhase broad_;
    uint32_t nextId_ = 1;
    uint32_t bodyEpoch_ = 1;
    uint32_t epochSeen_ = 1;  // body epoch of the last step
    uint32_t gridGeneration_ = 0;
    uint64_t step_ = 0;
    size_t staticRebuilds_ = 0;
};

template <class F> void PhysicsSystem::forEachShape(F&& f) const {
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i].collider) f(hot_[i].id, *shapes_[i].collider, geometry_[i], bounds_[i], hot_[i].body);
}

}  // namespace engine
