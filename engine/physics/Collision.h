#pragma once
// What a collision callback receives, seen from the receiving object. The pointers are valid
// during the callback only; keep Refs to hold on to them.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // points from the other shape toward this one
    float separation = 0;  // negative: how deep the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;     // the other shape
    GameObject* gameObject = nullptr; // its object
    Rigidbody* rigidbody = nullptr;   // its body, if it has one
    // The other object's velocity minus this one's.
    Vec3 relativeVelocity{0, 0, 0};
    // What the meeting would do to this object: along the contact normal, the effective mass of
    // the pair times the relative velocity along that normal (pointing into this object while
    // the shapes close in, away from it while they part).
    Vec3 impulse{0, 0, 0};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& getContact(int i) const { return contacts.at(i); }
};

}  // namespace engine
