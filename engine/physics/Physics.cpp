/*
 * Answers ray and sphere queries by testing every shape in the physics table, without a broad
 * phase. Each query first brings the table up to date, then filters by trigger setting and layer
 * before any geometry test. Results are ordered with shape ids as the tie-break, because table
 * slots are reused and their order says nothing about age.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
PhysicsSystem* current() {
    if (!World::exists()) return nullptr;
    PhysicsSystem* p = World::current().findSystem<PhysicsSystem>();
    // Moves made since the last step reach the stored geometry here; without it, queries would see
    // old placements.
    if (p) p->sync();
    return p;
}

bool selected(const Collider& c, int layerMask, QueryTriggers triggers) {
    if (triggers == QueryTriggers::Ignore && c.isTrigger) return false;
    return LayerMask::contains(layerMask, c.gameObject()->layer());
}

struct Found {
    uint32_t id;
    RaycastHit hit;
};

template <class F> void castRay(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers, F&& onHit) {
    PhysicsSystem* p = current();
    // Written as a negation so that a NaN distance is turned away along with negative ones.
    if (!p || !(maxDistance >= 0)) return;
    p->forEachShape([&](uint32_t id, Collider& c, const WorldShape& shape, const Aabb&, Rigidbody* body) {
        if (!selected(c, layerMask, triggers)) return;
        float d;
        Vec3 n;
        if (!raycastShape(shape, ray, maxDistance, d, n)) return;
        RaycastHit h;
        h.point = ray.getPoint(d);
        h.normal = n;
        h.distance = d;
        h.collider = &c;
        // The body stored by the sync is used, which saves a walk up the parents for each hit.
        h.rigidbody = body;
        onHit(Found{id, h});
    });
}
}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers) {
    return raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers) {
    bool any = false;
    Found best{0, {}};
    castRay(ray, maxDistance, layerMask, triggers, [&](const Found& f) {
        // Equal distances go to the shape that took part first, so the answer never depends on
        // the table's layout.
        if (!any || f.hit.distance < best.hit.distance || (f.hit.distance == best.hit.distance && f.id < best.id)) best = f;
        any = true;
    });
    // On a miss the caller's hit keeps its old contents, so the return value must be checked
    // first.
    if (any) hit = best.hit;
    return any;
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    std::vector<Found> found;
    castRay(ray, maxDistance, layerMask, triggers, [&](const Found& f) { found.push_back(f); });
    // Ids differ between shapes, so equal distances still give one fixed order.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.id < b.id;
    });
    std::vector<RaycastHit> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.hit);
    return out;
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, int layerMask, QueryTriggers triggers) {
    std::vector<std::pair<uint32_t, Collider*>> found;
    PhysicsSystem* p = current();
    if (p && radius >= 0)
        p->forEachShape([&](uint32_t id, Collider& c, const WorldShape& shape, const Aabb& box, Rigidbody*) {
            if (!selected(c, layerMask, triggers)) return;
            // The box test is a cheap way out before the exact distance. With a box from 0 to 1 on
            // each axis, centre (3, 0, 0) and radius 1, the nearest point is (1, 0, 0), 2 away, so
            // the shape is skipped.
            Vec3 nearest = glm::clamp(center, box.min, box.max);
            if (glm::distance(nearest, center) > radius) return;
            if (shape.distanceTo(center) <= radius) found.emplace_back(id, &c);
        });
    // Pairs compare by id first, which gives the order of joining; the pointers never decide.
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

bool Physics::screenPointToRay(Vec2 screen, Ray& out, const Camera* camera) {
    if (!camera) camera = Camera::main();
    // No camera was passed and there is no main one: out is left as it was.
    if (!camera) return false;
    out = camera->screenPointToRay(screen);
    return true;
}

}  // namespace engine
