#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/anim/ParticleCollision.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/NestedLists.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
constexpr float kCellsPerShape = 3.0f;
constexpr size_t kRoomForPairs = 4, kRoomForAncestors = 8;
void eraseKey(std::vector<uint64_t>& keys, uint64_t key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) return;
    *it = keys.back();
    keys.pop_back();
}
}  // namespace

PhysicsSystem::PhysicsSystem() {
    broad_.setCellSize(2.0f);
    // Particle effects that collide meet the solid shapes of this world: a ray along each
    // particle's step (triggers are passed through, as a particle is no contact).
    ParticleCollision::setQuery([](const Vec3& from, const Vec3& to, uint32_t layerMask, ParticleHit& out) {
        const Vec3 step = to - from;
        const float length = glm::length(step);
        RaycastHit hit;
        if (length <= 0 || !Physics::raycast(Ray(from, step), hit, length, static_cast<int>(layerMask), QueryTriggers::Ignore))
            return false;
        out.point = hit.point;
        out.normal = hit.normal;
        out.object = hit.gameObject();
        return true;
    });
}

PhysicsSystem::~PhysicsSystem() {
    // The world unloads its scenes first, so this only matters for shapes left outside them.
    for (Shape& s : shapes_)
        if (s.collider) {
            s.collider->slot_ = -1;
            if (GameObject* g = s.collider->gameObject()) g->transform().setWatcher(nullptr);
        }
    for (Rigidbody* b : bodies_) b->tracked_ = false;
}

// ---------------------------------------------------------------- registration

void PhysicsSystem::addCollider(Collider& c) {
    if (c.slot_ >= 0) return;
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(shapes_.size());
        shapes_.emplace_back();
        hot_.emplace_back();
        geometry_.emplace_back();
        bounds_.emplace_back();
        // Room for a shape's first contacts and parents, so its first touch allocates nothing.
        shapes_[slot].pairs.reserve(kRoomForPairs);
        shapes_[slot].ancestors.reserve(kRoomForAncestors);
    }
    // A fresh record; a slot used before keeps the room of its lists (empty since its removal).
    Shape& fresh = shapes_[slot];
    std::vector<uint64_t> pairs = std::move(fresh.pairs);
    std::vector<const GameObject*> ancestors = std::move(fresh.ancestors);
    fresh = Shape{};
    fresh.pairs = std::move(pairs);
    fresh.ancestors = std::move(ancestors);
    shapes_[slot].collider = &c;
    hot_[slot] = Hot{};
    hot_[slot].id = nextId_++;
    hot_[slot].trigger = c.isTrigger;
    c.slot_ = static_cast<int>(slot);
    // The object's transform tells of its moves; its shapes are chained from its note.
    Transform& t = c.transform();
    if (t.watcher() == this) shapes_[slot].nextOnObject = t.watchIndex();
    t.setWatcher(this, slot);
    queue(slot);
}

void PhysicsSystem::removeCollider(Collider& c) {
    if (c.slot_ < 0) return;
    uint32_t slot = static_cast<uint32_t>(c.slot_);
    // A handler told of these exits may remove more shapes, inside this call.
    static NestedLists<Event> exitLists;
    NestedLists<Event>::Lease lease(exitLists);
    std::vector<Event>& exits = lease.list;
    for (uint64_t k : shapes_[slot].pairs) {
        ContactPair p;
        if (!pairs_.end(k, p)) continue;
        eraseKey(shapes_[p.slotA == slot ? p.slotB : p.slotA].pairs, k);
        if (!p.told) continue;
        Event e = exitOf(p, contacts_);
        e.heldA = e.a;
        e.heldB = e.b;
        exits.push_back(std::move(e));
    }
    Shape& s = shapes_[slot];
    Transform& t = c.transform();
    if (t.watcher() == this) {
        if (t.watchIndex() == slot) {
            if (s.nextOnObject == kNone) t.setWatcher(nullptr);
            else t.setWatcher(this, s.nextOnObject);
        } else {
            for (uint32_t k = t.watchIndex(); k != kNone; k = shapes_[k].nextOnObject)
                if (shapes_[k].nextOnObject == slot) {
                    shapes_[k].nextOnObject = s.nextOnObject;
                    break;
                }
        }
    }
    unplace(moving_, s.movingAt, true);
    unplace(loose_, s.looseAt, false);
    s.queued = false;
    s.nextOnObject = kNone;
    s.collider = nullptr;
    s.pairs.clear();
    s.ancestors.clear();
    s.object = nullptr;
    hot_[slot] = Hot{};
    broad_.retire(slot);
    free_.push_back(slot);
    c.slot_ = -1;
    // Told now, with the table already consistent, so the handlers may change anything.
    std::sort(exits.begin(), exits.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    dispatch(exits);
}

void PhysicsSystem::addBody(Rigidbody& b) {
    if (b.tracked_) return;
    b.tracked_ = true;
    b.lastPosition_ = b.transform().position();
    b.measuredVelocity_ = Vec3(0);
    b.sampledStep_ = step_;
    b.solidStep_ = step_;  // sampled until a step shows it carries no solid shape
    b.bodyIndex_ = bodies_.size();
    bodies_.push_back(&b);
    ++bodyEpoch_;
}

void PhysicsSystem::removeBody(Rigidbody& b) {
    if (!b.tracked_) return;
    b.tracked_ = false;
    // Each body moves on its own, so their order does not matter: fill the gap with the last.
    Rigidbody* last = bodies_.back();
    bodies_[b.bodyIndex_] = last;
    last->bodyIndex_ = b.bodyIndex_;
    bodies_.pop_back();
    ++bodyEpoch_;
}

void PhysicsSystem::queue(uint32_t slot) {
    Shape& s = shapes_[slot];
    if (s.queued || !s.collider) return;
    s.queued = true;
    queue_.push_back(slot);
}

void PhysicsSystem::place(std::vector<uint32_t>& list, uint32_t slot, uint32_t& at) {
    if (at != kNone) return;
    at = static_cast<uint32_t>(list.size());
    list.push_back(slot);
}

void PhysicsSystem::unplace(std::vector<uint32_t>& list, uint32_t& at, bool moving) {
    if (at == kNone) return;
    uint32_t last = list.back();
    list[at] = last;
    (moving ? shapes_[last].movingAt : shapes_[last].looseAt) = at;
    list.pop_back();
    at = kNone;
}

void PhysicsSystem::shapeChanged(Collider& c) {
    if (c.slot_ >= 0) queue(static_cast<uint32_t>(c.slot_));
}

void PhysicsSystem::placementChanged(Transform& t) {
    for (uint32_t slot = t.watchIndex(); slot < shapes_.size(); slot = shapes_[slot].nextOnObject) {
        Shape& s = shapes_[slot];
        s.moved = true;
        if (s.movingAt == kNone) queue(slot);  // moving ones are looked at every step anyway
    }
}

bool PhysicsSystem::touching(const Collider& a, const Collider& b) const {
    if (a.slot_ < 0 || b.slot_ < 0) return false;
    uint32_t ia = hot_[a.slot_].id, ib = hot_[b.slot_].id;
    return pairs_.find(pairKey(std::min(ia, ib), std::max(ia, ib))) != nullptr;
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::fixedStep() {
    ++step_;
    moveBodies(World::current().time.fixedDeltaTime);
    sync();
    findContacts();
    // Exits first, then enters, each already in key order. Handlers cannot add to these lists
    // (a shape going away reports through its own list), so they are walked in place.
    dispatch(events_);
    dispatch(enters_);
    events_.clear();
    enters_.clear();
}

void PhysicsSystem::moveBodies(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (i + 16 < bodies_.size()) __builtin_prefetch(bodies_[i + 16]);
        Rigidbody* b = bodies_[i];
        bool carried = !b->isKinematic && b->velocity != Vec3(0);
        // Velocity only matters to collisions; a body with trigger shapes alone is left alone
        // (and reports none, rather than an old one, if it turns solid).
        if (!carried && b->solidStep_ + 1 < step_) {
            if (b->measuredVelocity_ != Vec3(0)) b->measuredVelocity_ = Vec3(0);
            continue;
        }
        Transform& t = b->transform();
        Vec3 p = t.position();
        if (carried) {
            p += b->velocity * dt;
            t.setPosition(p);
        }
        bool continuous = b->sampledStep_ + 1 == step_;
        b->measuredVelocity_ = continuous && dt > 0 ? (p - b->lastPosition_) / dt : Vec3(0);
        b->lastPosition_ = p;
        b->sampledStep_ = step_;
    }
}

bool PhysicsSystem::refresh(uint32_t slot) {
    Shape& s = shapes_[slot];
    Hot& h = hot_[slot];
    const Collider& c = *s.collider;
    h.trigger = c.isTrigger;
    float dims[6];
    c.dimensions(dims);
    bool dimsSame = std::equal(dims, dims + 6, s.dimensions);
    const GameObject* own = c.gameObject();
    // Its placement is known to be the same unless its transform told of a move; its parents
    // are compared, as they decide the body it moves with.
    // Only compared when some object somewhere changed parents since they last were.
    const uint64_t parentChanges = GameObject::parentChanges();
    bool structureSame = !s.fresh && s.object == own;
    if (structureSame && s.parentsSeen != parentChanges) {
        size_t i = 0;
        for (const GameObject* g = own->parent(); g; g = g->parent(), ++i)
            if (i >= s.ancestors.size() || s.ancestors[i] != g) {
                structureSame = false;
                break;
            }
        structureSame = structureSame && i == s.ancestors.size();
    }
    s.parentsSeen = parentChanges;
    // A moving shape hears of no move (see look()): it is placed again whatever it was told.
    const bool placeSame = structureSame && !s.moved && s.movingAt == kNone;
    s.moved = false;
    bool epochSame = s.bodyEpoch == bodyEpoch_;
    if (placeSame && dimsSame && epochSame) return false;
    if (!structureSame || !epochSame) {
        h.body = c.attachedRigidbody();
        s.bodyEpoch = bodyEpoch_;
    }
    if (!structureSame) {
        s.object = own;
        s.ancestors.clear();
        for (const GameObject* g = own->parent(); g; g = g->parent()) s.ancestors.push_back(g);
    }
    std::copy(dims, dims + 6, s.dimensions);
    // What shapeAt() gives, from the dimensions just read.
    WorldShape::place(c.shapeKind(), dims, c.transform().localToWorld(), geometry_[slot], bounds_[slot]);
    s.fresh = false;
    return true;
}

void PhysicsSystem::look(uint32_t slot) {
    Shape& s = shapes_[slot];
    bool changed = refresh(slot);
    // Read now, so that the next move of the object or one above it tells again.
    (void)s.collider->transform().localToWorld();
    Hot& h = hot_[slot];
    if (changed) broad_.retire(slot);  // its filed copy, if any, is out of date
    // A moving shape is placed again every step: its object's moves need not be told.
    s.collider->transform().setWatcherQuiet(h.body != nullptr);
    if (h.body) {
        h.gridGeneration = 0;
        unplace(loose_, s.looseAt, false);
        place(moving_, slot, s.movingAt);
    } else {
        unplace(moving_, s.movingAt, true);
        if (changed) h.gridGeneration = 0;
        if (h.gridGeneration == 0) place(loose_, slot, s.looseAt);
    }
}

inline void PhysicsSystem::addProxy(uint32_t slot, const Aabb& box) {
    const Hot& h = hot_[slot];
    if (h.body && !h.trigger) h.body->solidStep_ = step_;
    // Filled in place: a copy of a proxy put together field by field reads back stores still
    // under way, which stalls. The list was sized for the step (see sync()).
    BroadPhase::Proxy& p = dynamic_[proxies_++];
    p.box = box;
    p.group = h.body;  // parts of one body never meet
    p.slot = slot;
    p.id = h.id;
    p.moving = h.body != nullptr;
    p.trigger = h.trigger;
}

void PhysicsSystem::sync() {
    // A body came or went: any shape may now move with another one, or none.
    if (epochSeen_ != bodyEpoch_) {
        epochSeen_ = bodyEpoch_;
        for (uint32_t slot = 0; slot < shapes_.size(); ++slot) queue(slot);
    }
    // Room for every proxy of the step: each moving, queued or loose shape gives at most one
    // (a moving or queued one that turns loose gives it as a loose one). Mostly the same size as
    // in the last step, which then costs nothing.
    dynamic_.resize(moving_.size() + queue_.size() + loose_.size());
    proxies_ = 0;
    // Moving shapes are placed again every step (their transforms tell them of no move), the
    // others looked at when they changed. The moving list is walked in order (roughly the order
    // of the shapes' ids, which keeps the step's pairs nearly sorted); one that stops moving is
    // replaced by the last, looked at next.
    const uint64_t parentChanges = GameObject::parentChanges();
    for (size_t i = 0; i < moving_.size();) {
        const uint32_t slot = moving_[i];
        Shape& s = shapes_[slot];
        s.queued = false;
        if (s.parentsSeen == parentChanges && s.bodyEpoch == bodyEpoch_ && !s.fresh) {
            // What refresh() and look() come to when no object changed parents and no body came
            // or went: it still moves with its body; only its placement and size may be new.
            const Collider& c = *s.collider;
            hot_[slot].trigger = c.isTrigger;
            const bool box = c.shapeKind() == WorldShape::Kind::Box;
            // The kind names the class: a box's dimensions are read without a virtual call.
            if (box) static_cast<const BoxCollider&>(c).dimensions(s.dimensions);
            else c.dimensions(s.dimensions);
            s.moved = false;
            const Transform& t = c.transform();
            const Mat4& m = t.localToWorld();
            if (box && t.worldAxesPlain()) {
                // The bounds are handed on as computed (in registers): read back from memory,
                // stores still under way would stall the read.
                Aabb bounds;
                WorldShape::placeUpright(s.dimensions, Vec3(m[3]), geometry_[slot], bounds);
                bounds_[slot] = bounds;
                addProxy(slot, bounds);
            } else {
                WorldShape::place(c.shapeKind(), s.dimensions, m, geometry_[slot], bounds_[slot]);
                addProxy(slot, bounds_[slot]);
            }
            ++i;
            continue;
        }
        look(slot);
        if (s.movingAt == kNone) continue;  // the last one took its place
        addProxy(slot, bounds_[slot]);
        ++i;
    }
    for (size_t i = 0; i < queue_.size(); ++i) {
        const uint32_t slot = queue_[i];
        Shape& s = shapes_[slot];
        if (!s.queued) continue;  // gone, listed twice, or moving and looked at above
        s.queued = false;
        const bool wasMoving = s.movingAt != kNone;
        look(slot);
        if (!wasMoving && s.movingAt != kNone) addProxy(slot, bounds_[slot]);
    }
    queue_.clear();
    for (uint32_t slot : loose_) addProxy(slot, bounds_[slot]);
    dynamic_.resize(proxies_);
    // Changed statics ride in the step grid until there are enough of them to refile all.
    if (loose_.size() > 64 + broad_.staticCount() / 4) rebuildStatic();
}

void PhysicsSystem::rebuildStatic() {
    // Cells a few times the size of a typical shape: most shapes then sit in one cell, so each
    // moving shape costs few lookups, while a cell holds only a handful of shapes.
    std::vector<float> extents;
    extents.reserve(shapes_.size());
    for (size_t slot = 0; slot < shapes_.size(); ++slot)
        if (shapes_[slot].collider) {
            const Aabb& b = bounds_[slot];
            Vec3 e = b.max - b.min;
            extents.push_back(std::max(e.x, std::max(e.y, e.z)));
        }
    if (!extents.empty()) {
        auto mid = extents.begin() + extents.size() / 2;
        std::nth_element(extents.begin(), mid, extents.end());
        broad_.setCellSize(std::clamp(*mid * kCellsPerShape, 0.25f, 64.0f));
    }
    ++gridGeneration_;
    staticProxies_.clear();
    for (uint32_t slot = 0; slot < shapes_.size(); ++slot) {
        Hot& h = hot_[slot];
        if (!shapes_[slot].collider || h.body) continue;
        h.gridGeneration = gridGeneration_;
        staticProxies_.push_back(proxy(slot));
    }
    broad_.buildStatic(std::move(staticProxies_));
    staticProxies_.clear();
    ++staticRebuilds_;
    dynamic_.erase(std::remove_if(dynamic_.begin(), dynamic_.end(), [](const BroadPhase::Proxy& p) { return !p.moving; }),
                   dynamic_.end());
    for (uint32_t slot : loose_) shapes_[slot].looseAt = kNone;
    loose_.clear();
}

void PhysicsSystem::findContacts() {
    found_.clear();
    foundContacts_.clear();
    broad_.findPairs(
        dynamic_, [this](const BroadPhase::Proxy& a, const BroadPhase::Proxy& b) { touch(a, b); },
        [this](const BroadPhase::Proxy& filed) { __builtin_prefetch(&geometry_[filed.slot]); });
    // The merge only lists what changed; the bookkeeping of each change reads the shapes'
    // records, which is done below with the reads asked for ahead.
    ended_.clear();
    started_.clear();
    pairs_.merge(
        found_, [this](const ContactPair& p, bool replaced) { ended_.push_back({p, replaced, 0}); },
        [this](ContactPair& p, bool replacing, size_t position) { started_.push_back({p, replacing, static_cast<uint32_t>(position)}); });
    auto ahead = [this](const std::vector<Change>& list, size_t i) {
        if (i >= list.size()) return;
        __builtin_prefetch(&shapes_[list[i].pair.slotA]);
        __builtin_prefetch(&shapes_[list[i].pair.slotB]);
    };
    for (size_t i = 0; i < ended_.size(); ++i) {
        ahead(ended_, i + 8);
        const ContactPair& p = ended_[i].pair;
        if (!ended_[i].renewed) {
            eraseKey(shapes_[p.slotA].pairs, p.key);
            eraseKey(shapes_[p.slotB].pairs, p.key);
        }
        if (p.told) events_.push_back(exitOf(p, contacts_));
    }
    for (size_t i = 0; i < started_.size(); ++i) {
        ahead(started_, i + 8);
        const ContactPair& p = started_[i].pair;
        if (!started_[i].renewed) {
            shapes_[p.slotA].pairs.push_back(p.key);
            shapes_[p.slotB].pairs.push_back(p.key);
        }
        ContactInfo info = p.trigger ? ContactInfo{} : foundContacts_[p.contact];
        enters_.push_back({EventKind::Enter, p.trigger, 0, p.key, shapes_[p.slotA].collider, shapes_[p.slotB].collider, p.slotA,
                           p.slotB, info, started_[i].position, {}, {}});
    }
    contacts_.swap(foundContacts_);
}

BroadPhase::Proxy PhysicsSystem::proxy(uint32_t slot) const {
    BroadPhase::Proxy p;
    p.box = bounds_[slot];
    p.group = hot_[slot].body;  // parts of one body never meet
    p.slot = slot;
    p.id = hot_[slot].id;
    p.moving = hot_[slot].body != nullptr;
    p.trigger = hot_[slot].trigger;
    return p;
}

void PhysicsSystem::touch(const BroadPhase::Proxy& first, const BroadPhase::Proxy& second) {
    bool ordered = first.id < second.id;
    const BroadPhase::Proxy& a = ordered ? first : second;
    const BroadPhase::Proxy& b = ordered ? second : first;
    uint32_t slotA = a.slot, slotB = b.slot;
    bool trigger = a.trigger || b.trigger;
    ContactInfo info;
    const WorldShape& shapeA = geometry_[slotA];
    const WorldShape& shapeB = geometry_[slotB];
    bool hit = trigger ? shapesOverlap(shapeA, shapeB) : shapesContact(shapeA, shapeB, info);
    if (!hit) return;
    ContactPair& p = found_.emplace_back();
    p.key = pairKey(a.id, b.id);
    p.slotA = slotA;
    p.slotB = slotB;
    p.trigger = trigger;
    if (!trigger) {
        p.contact = static_cast<uint32_t>(foundContacts_.size());
        foundContacts_.push_back(info);
    }
}

PhysicsSystem::Event PhysicsSystem::exitOf(const ContactPair& p, const std::vector<ContactInfo>& contacts) const {
    ContactInfo info = p.trigger ? ContactInfo{} : contacts[p.contact];
    return {EventKind::Exit, p.trigger, p.told, p.key, shapes_[p.slotA].collider, shapes_[p.slotB].collider, p.slotA, p.slotB, info, 0, {}, {}};
}

bool PhysicsSystem::present(const Event& e, bool sideA) const {
    const Ref<Collider>& held = sideA ? e.heldA : e.heldB;
    if (held) return true;
    if (e.heldA || e.heldB) return false;  // a held event whose handle went none
    uint32_t slot = sideA ? e.slotA : e.slotB;
    uint32_t id = static_cast<uint32_t>(sideA ? e.key >> 32 : e.key);
    // A slot keeps its id while the same shape holds it; freeing or reusing it changes the id.
    return slot < hot_.size() && hot_[slot].id == id;
}

// ---------------------------------------------------------------- reporting

void PhysicsSystem::dispatch(std::vector<Event>& events) {
    // Each report reads both shapes and their objects: ask for them a few reports ahead.
    for (size_t i = 0; i < events.size(); ++i) {
        if (i + 8 < events.size()) {
            const Event& later = events[i + 8];
            __builtin_prefetch(later.a);
            __builtin_prefetch(later.b);
            if (later.slotA < hot_.size()) __builtin_prefetch(&hot_[later.slotA]);
            if (later.slotB < hot_.size()) __builtin_prefetch(&hot_[later.slotB]);
        }
        if (i + 4 < events.size() && present(events[i + 4], true) && present(events[i + 4], false)) {
            __builtin_prefetch(events[i + 4].a->gameObject());
            __builtin_prefetch(events[i + 4].b->gameObject());
        }
        if (i + 2 < events.size() && present(events[i + 2], true) && present(events[i + 2], false))
            for (const Collider* c : {events[i + 2].a, events[i + 2].b})
                for (auto& component : c->gameObject()->components()) __builtin_prefetch(component.get());
        deliver(events[i]);
    }
}

void PhysicsSystem::deliver(const Event& e) {
    if (e.kind == EventKind::Exit) {
        if ((e.told & 1) && present(e, true) && present(e, false)) send(*e.a, *e.b, e, true);
        if ((e.told & 2) && present(e, true) && present(e, false)) send(*e.b, *e.a, e, false);
        return;
    }
    // An enter goes to each side only while the contact lasts: a reaction may end it.
    for (int side = 0; side < 2; ++side) {
        ContactPair* p = pairs_.at(e.pair, e.key);
        if (!p || p->trigger != e.trigger || !present(e, true) || !present(e, false)) return;
        p->told |= side == 0 ? 1 : 2;
        if (side == 0) send(*e.a, *e.b, e, true);
        else send(*e.b, *e.a, e, false);
    }
}

void PhysicsSystem::send(Collider& self, Collider& other, const Event& e, bool selfIsA) {
    GameObject* g = self.gameObject();
    if (!g || g->destroyPending() || !g->activeInHierarchy()) return;
    Collision collision;
    if (!e.trigger) {
        Vec3 n = selfIsA ? e.contact.normal : -e.contact.normal;
        Rigidbody* mine = self.attachedRigidbody();
        Rigidbody* theirs = other.attachedRigidbody();
        Vec3 vMine = mine ? mine->pointVelocity() : Vec3(0), vTheirs = theirs ? theirs->pointVelocity() : Vec3(0);
        float inverse = (mine && mine->mass > 0 ? 1 / mine->mass : 0) + (theirs && theirs->mass > 0 ? 1 / theirs->mass : 0);
        float mass = inverse > 0 ? 1 / inverse : 0;
        collision.collider = &other;
        collision.gameObject = other.gameObject();
        collision.rigidbody = theirs;
        collision.relativeVelocity = vTheirs - vMine;
        collision.impulse = n * (mass * glm::dot(collision.relativeVelocity, n));
        collision.contacts.push_back({e.contact.point, n, -e.contact.depth, &self, &other});
    }
    // The handlers may add or remove components: walk a copy of the list, and call each one
    // only while it is still on the object.
    constexpr size_t kInline = 16;
    Component* inlineTargets[kInline];
    std::vector<Component*> moreTargets;
    size_t count = g->components().size();
    Component** targets = inlineTargets;
    if (count > kInline) {
        moreTargets.resize(count);
        targets = moreTargets.data();
    }
    for (size_t i = 0; i < count; ++i) targets[i] = g->components()[i].get();
    bool enter = e.kind == EventKind::Enter;
    for (size_t i = 0; i < count; ++i) {
        if (!present(e, true) || !present(e, false) || !g->activeInHierarchy() || g->destroyPending()) return;
        Component* c = targets[i];
        const auto& now = g->components();
        bool stillOn = false;
        for (size_t k = 0; k < now.size() && !stillOn; ++k) stillOn = now[k].get() == c;
        if (!stillOn || c->destroyPending() || !c->awoken()) continue;
        if (e.trigger) enter ? c->OnTriggerEnter(other) : c->OnTriggerExit(other);
        else enter ? c->OnCollisionEnter(collision) : c->OnCollisionExit(collision);
    }
}

}  // namespace engine
