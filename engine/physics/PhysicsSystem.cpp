#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
void eraseKey(std::vector<uint64_t>& keys, uint64_t key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) return;
    *it = keys.back();
    keys.pop_back();
}
}  // namespace

PhysicsSystem::PhysicsSystem() { broad_.setCellSize(2.0f); }

PhysicsSystem::~PhysicsSystem() {
    // The world unloads its scenes first, so this only matters for shapes left outside them.
    for (Shape& s : shapes_)
        if (s.collider) s.collider->slot_ = -1;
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
    }
    Shape& s = shapes_[slot];
    s = Shape{};
    s.collider = &c;
    s.id = nextId_++;
    c.slot_ = static_cast<int>(slot);
}

void PhysicsSystem::removeCollider(Collider& c) {
    if (c.slot_ < 0) return;
    uint32_t slot = static_cast<uint32_t>(c.slot_);
    std::vector<Event> exits;
    std::vector<uint64_t> keys = shapes_[slot].pairs;
    for (uint64_t k : keys) endPair(k, exits);
    Shape& s = shapes_[slot];
    s.collider = nullptr;
    s.body = nullptr;
    s.pairs.clear();
    s.chain.clear();
    free_.push_back(slot);
    c.slot_ = -1;
    // Told now, with the table already consistent, so the handlers may change anything.
    dispatch(exits);
}

void PhysicsSystem::addBody(Rigidbody& b) {
    if (b.tracked_) return;
    b.tracked_ = true;
    b.lastPosition_ = b.transform().position();
    b.measuredVelocity_ = Vec3(0);
    bodies_.push_back(&b);
    ++bodyEpoch_;
}

void PhysicsSystem::removeBody(Rigidbody& b) {
    if (!b.tracked_) return;
    b.tracked_ = false;
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &b));
    ++bodyEpoch_;
}

bool PhysicsSystem::touching(const Collider& a, const Collider& b) const {
    if (a.slot_ < 0 || b.slot_ < 0) return false;
    uint32_t ia = shapes_[a.slot_].id, ib = shapes_[b.slot_].id;
    return pairs_.count(pairKey(std::min(ia, ib), std::max(ia, ib))) > 0;
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::fixedStep() {
    ++step_;
    moveBodies(World::current().time.fixedDeltaTime);
    sync();
    findContacts();
    std::vector<Event> events;
    events.swap(events_);
    dispatch(events);
}

void PhysicsSystem::moveBodies(float dt) {
    for (Rigidbody* b : bodies_) {
        Transform& t = b->transform();
        Vec3 p = t.position();
        if (!b->isKinematic && b->velocity != Vec3(0)) {
            p += b->velocity * dt;
            t.setPosition(p);
        }
        b->measuredVelocity_ = dt > 0 ? (p - b->lastPosition_) / dt : Vec3(0);
        b->lastPosition_ = p;
    }
}

bool PhysicsSystem::refresh(Shape& s) {
    const Collider& c = *s.collider;
    float dims[6];
    c.dimensions(dims);
    bool dimsSame = std::equal(dims, dims + 6, s.dimensions);
    bool structureSame = !s.fresh, placeSame = !s.fresh;
    if (!s.fresh) {
        size_t i = 0;
        for (const GameObject* g = c.gameObject(); g; g = g->parent(), ++i) {
            if (i >= s.chain.size() || s.chain[i].object != g) {
                structureSame = false;
                break;
            }
            if (placeSame) {
                const Transform& t = g->transform();
                const Link& l = s.chain[i];
                placeSame = t.localPosition() == l.position && t.localRotation() == l.rotation && t.localScale() == l.scale;
            }
        }
        structureSame = structureSame && i == s.chain.size();
    }
    bool epochSame = s.bodyEpoch == bodyEpoch_;
    if (structureSame && placeSame && dimsSame && epochSame) return false;
    if (!structureSame || !epochSame) {
        s.body = c.attachedRigidbody();
        s.bodyEpoch = bodyEpoch_;
    }
    if (!structureSame || !placeSame) {
        s.chain.clear();
        for (const GameObject* g = c.gameObject(); g; g = g->parent()) {
            const Transform& t = g->transform();
            s.chain.push_back({g, t.localPosition(), t.localRotation(), t.localScale()});
        }
    }
    std::copy(dims, dims + 6, s.dimensions);
    s.geometry = c.shapeAt(c.transform().localToWorld());
    s.box = s.geometry.bounds();
    s.fresh = false;
    return true;
}

void PhysicsSystem::sync() {
    dynamic_.clear();
    movingCount_ = 0;
    looseCount_ = 0;
    for (uint32_t slot = 0; slot < shapes_.size(); ++slot) {
        Shape& s = shapes_[slot];
        if (!s.collider) continue;
        bool changed = refresh(s);
        if (s.body) {
            ++movingCount_;
            s.gridGeneration = 0;
            dynamic_.push_back({s.box, slot, true});
        } else {
            if (changed) s.gridGeneration = 0;  // its filed copy is out of date
            if (s.gridGeneration == 0) {
                ++looseCount_;
                dynamic_.push_back({s.box, slot, false});
            }
        }
    }
    // Changed statics ride in the step grid until there are enough of them to refile all.
    if (looseCount_ > 64 + broad_.staticCount() / 4) rebuildStatic();
}

void PhysicsSystem::rebuildStatic() {
    // Cells about the size of a typical shape keep both lookups and cell lists short.
    std::vector<float> extents;
    extents.reserve(shapes_.size());
    for (const Shape& s : shapes_)
        if (s.collider) {
            Vec3 e = s.box.max - s.box.min;
            extents.push_back(std::max(e.x, std::max(e.y, e.z)));
        }
    if (!extents.empty()) {
        auto mid = extents.begin() + extents.size() / 2;
        std::nth_element(extents.begin(), mid, extents.end());
        broad_.setCellSize(std::clamp(*mid * 1.5f, 0.25f, 64.0f));
    }
    ++gridGeneration_;
    staticProxies_.clear();
    for (uint32_t slot = 0; slot < shapes_.size(); ++slot) {
        Shape& s = shapes_[slot];
        if (!s.collider || s.body) continue;
        s.gridGeneration = gridGeneration_;
        staticProxies_.push_back({s.box, slot, false});
    }
    broad_.buildStatic(staticProxies_);
    ++staticRebuilds_;
    dynamic_.erase(std::remove_if(dynamic_.begin(), dynamic_.end(), [](const BroadPhase::Proxy& p) { return !p.moving; }),
                   dynamic_.end());
    looseCount_ = 0;
}

void PhysicsSystem::findContacts() {
    auto live = [this](uint32_t slot) {
        const Shape& s = shapes_[slot];
        return s.collider && !s.body && s.gridGeneration == gridGeneration_;
    };
    broad_.findPairs(dynamic_, live, [this](uint32_t a, uint32_t b) { touch(a, b); });
    std::vector<uint64_t> gone;
    for (auto& [key, p] : pairs_)
        if (p.stamp != step_) gone.push_back(key);
    for (uint64_t k : gone) endPair(k, events_);
}

void PhysicsSystem::touch(uint32_t slotA, uint32_t slotB) {
    if (shapes_[slotA].id > shapes_[slotB].id) std::swap(slotA, slotB);
    Shape& a = shapes_[slotA];
    Shape& b = shapes_[slotB];
    if (a.body && a.body == b.body) return;  // parts of one body never meet
    bool trigger = a.collider->isTrigger || b.collider->isTrigger;
    ContactInfo info;
    bool hit = trigger ? shapesOverlap(a.geometry, b.geometry) : shapesContact(a.geometry, b.geometry, info);
    if (!hit) return;
    uint64_t key = pairKey(a.id, b.id);
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& p = it->second;
    if (inserted) {
        p.slotA = slotA;
        p.slotB = slotB;
        a.pairs.push_back(key);
        b.pairs.push_back(key);
    } else if (p.trigger != trigger) {
        // A shape turned trigger (or solid): the old kind of contact ends, the new one starts.
        if (p.told) events_.push_back({EventKind::Exit, p.trigger, p.told, key, a.collider, b.collider, p.contact});
        p.told = 0;
        inserted = true;
    }
    p.trigger = trigger;
    p.stamp = step_;
    p.contact = info;
    if (inserted) events_.push_back({EventKind::Enter, trigger, 0, key, a.collider, b.collider, info});
}

void PhysicsSystem::endPair(uint64_t key, std::vector<Event>& out) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    Pair p = it->second;
    pairs_.erase(it);
    eraseKey(shapes_[p.slotA].pairs, key);
    eraseKey(shapes_[p.slotB].pairs, key);
    if (p.told) out.push_back({EventKind::Exit, p.trigger, p.told, key, shapes_[p.slotA].collider, shapes_[p.slotB].collider, p.contact});
}

// ---------------------------------------------------------------- reporting

void PhysicsSystem::dispatch(std::vector<Event>& events) {
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        if (x.kind != y.kind) return x.kind == EventKind::Exit;
        return x.key < y.key;
    });
    for (const Event& e : events) deliver(e);
}

void PhysicsSystem::deliver(const Event& e) {
    if (e.kind == EventKind::Exit) {
        if ((e.told & 1) && e.a && e.b) send(*e.a, *e.b, e, true);
        if ((e.told & 2) && e.a && e.b) send(*e.b, *e.a, e, false);
        return;
    }
    // An enter goes to each side only while the contact lasts: a reaction may end it.
    for (int side = 0; side < 2; ++side) {
        auto it = pairs_.find(e.key);
        if (it == pairs_.end() || it->second.trigger != e.trigger || !e.a || !e.b) return;
        it->second.told |= side == 0 ? 1 : 2;
        if (side == 0) send(*e.a, *e.b, e, true);
        else send(*e.b, *e.a, e, false);
    }
}

void PhysicsSystem::send(Collider& self, Collider& other, const Event& e, bool selfIsA) {
    GameObject* g = self.gameObject();
    if (!g || g->destroyPending() || !g->activeInHierarchy()) return;
    Ref<Collider> selfRef(&self), otherRef(&other);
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
    std::vector<Ref<Component>> targets;
    targets.reserve(g->components().size());
    for (auto& c : g->components()) targets.emplace_back(c.get());
    bool enter = e.kind == EventKind::Enter;
    for (auto& r : targets) {
        Component* c = r.get();
        if (!selfRef || !otherRef || !g->activeInHierarchy() || g->destroyPending()) return;
        if (!c || c->destroyPending() || !c->awoken()) continue;
        if (e.trigger) enter ? c->OnTriggerEnter(other) : c->OnTriggerExit(other);
        else enter ? c->OnCollisionEnter(collision) : c->OnCollisionExit(collision);
    }
}

}  // namespace engine
