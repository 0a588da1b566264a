#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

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

void Transform::keepWorld() const {
    Transform* p = parent();
    if (!p) {
        world_ = localMatrix();
    } else if (localRotation_ == Quat(1, 0, 0, 0) && localScale_ == Vec3(1)) {
        // Only moved against its parent: the parent's matrix with the position carried over.
        const Mat4& above = p->localToWorld();
        world_ = above;
        world_[3] = above * Vec4(localPosition_, 1);
    } else {
        world_ = p->localToWorld() * localMatrix();
    }
    worldKept_ = true;
}

void Transform::changedBelow() {
    // A kept matrix implies kept matrices all the way up, and a dropped one dropped ones all the
    // way down: the walk stops at a child already out of date, whose watchers were told then.
    worldKept_ = false;
    if (watcher_) watcher_->placementChanged(*this);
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
    changed();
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
