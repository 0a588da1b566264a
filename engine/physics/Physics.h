#pragma once
// Queries against the contact shapes of the running world, with the placements of the moment
// of the call. Layer masks select shapes by their object's layer (see LayerMask).
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/LayerMask.h"
#include "engine/math/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject() const;
    Transform* transform() const;
};

// Whether queries see trigger shapes (they do unless told otherwise).
enum class QueryTriggers { Collide, Ignore };

class Physics {
public:
    static constexpr float kInfinity = 3.4e38f;

    // Nearest shape on the ray within maxDistance. A shape the ray starts inside is not hit.
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = -1, QueryTriggers triggers = QueryTriggers::Collide);
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = -1,
                        QueryTriggers triggers = QueryTriggers::Collide);
    // Every shape on the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity, int layerMask = -1,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    // Shapes that touch or overlap the sphere, in the order they started taking part.
    static std::vector<Collider*> overlapSphere(Vec3 center, float radius, int layerMask = -1,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    // A ray from a camera through a screen point (pixels, origin bottom-left); none: the main camera.
    // Answers false when there is no camera.
    static bool screenPointToRay(Vec2 screen, Ray& out, const class Camera* camera = nullptr);
};

}  // namespace engine
