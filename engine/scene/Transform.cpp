#include "engine/scene/Transform.h"

#include <cstring>

#include "engine/scene/GameObject.h"

namespace engine {

Mat4 Transform::localMatrix() const {
    // Translation * rotation * scale, put together directly rather than multiplied out.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    Mat4 m;
    m[0] = Vec4(r[0] * localScale_.x, 0);
    m[1] = Vec4(r[1] * localScale_.y, 0);
    m[2] = Vec4(r[2] * localScale_.z, 0);
    m[3] = Vec4(localPosition_, 1);
    return m;
}

namespace {
// The first three columns of m are those of the identity, bit for bit (no -0).
bool axesPlain(const Mat4& m) {
    static const Mat4 identity(1.0f);
    return std::memcmp(&m[0], &identity[0], sizeof(Vec4) * 3) == 0;
}
}  // namespace

void Transform::keepWorld() const {
    Transform* p = parent();
    if (!p) {
        world_ = localMatrix();
        worldPlain_ = axesPlain(world_);
    } else if (localMoveOnly_) {
        // Only moved against its parent: the parent's matrix with the position carried over.
        const Mat4& above = p->localToWorld();
        if (p->worldPlain_) {
            // The product with a parent that neither turns nor scales, written out: the same
            // sums in the same order as the full one (so the same bits), without the terms
            // that are exact copies.
            if (!worldPlain_) {
                world_[0] = Vec4(1, 0, 0, 0);
                world_[1] = Vec4(0, 1, 0, 0);
                world_[2] = Vec4(0, 0, 1, 0);
                worldPlain_ = true;
            }
            const Vec3 q = localPosition_;
            const Vec4 t = above[3];
            world_[3] = Vec4((q.x + 0.0f * q.y) + (0.0f * q.z + t.x), (0.0f * q.x + q.y) + (0.0f * q.z + t.y),
                             (0.0f * q.x + 0.0f * q.y) + (q.z + t.z), (0.0f * q.x + 0.0f * q.y) + (0.0f * q.z + t.w));
        } else {
            world_ = above;
            world_[3] = above * Vec4(localPosition_, 1);
            worldPlain_ = false;
        }
    } else {
        world_ = p->localToWorld() * localMatrix();
        worldPlain_ = false;
    }
    worldKept_ = true;
}

void Transform::changedBelow() {
    // A kept matrix implies kept matrices all the way up, and a dropped one dropped ones all the
    // way down: the walk stops at a child already out of date, whose watchers were told then.
    worldKept_ = false;
    if (watcher_ && !watcherQuiet_) watcher_->placementChanged(*this);
    for (int i = 0; i < owner_.childCount(); ++i) {
        Transform& c = owner_.child(i)->transform();
        if (c.worldKept_) c.changedBelow();
    }
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& world) {
    Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    changed();
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quat& world) {
    Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    turnedOrScaled();
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& up) {
    Vec3 d = worldTarget - position();
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(math::lookRotation(d, up));
}

}  // namespace engine
