#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.
// The world matrix is kept once computed and recomputed only after this object or one above it
// moved or changed parents. A watcher (the physics, for objects carrying contact shapes) hears
// of every such change: the moment the kept matrix goes out of date.
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;

// Told when a watched transform's world placement may have changed (its own placement, one of
// its ancestors' or its parent did). Told once until the placement is read again.
class TransformWatcher {
public:
    virtual void placementChanged(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        changed();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        turnedOrScaled();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        turnedOrScaled();
    }
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) {
        localRotation_ = math::fromEuler(e);
        turnedOrScaled();
    }

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(math::fromEuler(e)); }
    // Scale of the object in the world (product of the scales up the hierarchy).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localMatrix() const;
    const Mat4& localToWorld() const {
        if (!worldKept_) keepWorld();
        return world_;
    }
    // The world matrix (after localToWorld()) neither turns nor scales: its first three columns
    // are exactly the identity's, as in a rigid hierarchy of moves alone. False when unsure.
    bool worldAxesPlain() const { return worldPlain_; }
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
    Vec3 inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const Vec3& eulerDegrees) { setLocalRotation(localRotation_ * math::fromEuler(eulerDegrees)); }
    void lookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

    // The world placement of this object and everything below it changed (it moved, or its
    // parent did): kept matrices are dropped and watchers told. A matrix already dropped has
    // had its watchers told, and those below it too.
    void changed() {
        if (worldKept_) changedBelow();
    }
    TransformWatcher* watcher() const { return watcher_; }
    // `index` is the watcher's own note of what it watches here. A new watcher is told of moves.
    void setWatcher(TransformWatcher* w, uint32_t index = 0) {
        watcher_ = w;
        watchIndex_ = index;
        watcherQuiet_ = false;
    }
    uint32_t watchIndex() const { return watchIndex_; }
    // A watcher that reads this placement every step anyway need not hear of each move: while
    // quiet, it is told of none (those below it are told as usual).
    void setWatcherQuiet(bool quiet) { watcherQuiet_ = quiet; }

private:
    friend class GameObject;  // keeps parent_ with its own parent
    void keepWorld() const;
    void changedBelow();
    void turnedOrScaled() {
        localMoveOnly_ = localRotation_ == Quat(1, 0, 0, 0) && localScale_ == Vec3(1);
        changed();
    }

    GameObject& owner_;
    Transform* parent_ = nullptr;  // the parent object's
    TransformWatcher* watcher_ = nullptr;
    uint32_t watchIndex_ = 0;
    mutable Mat4 world_{1.0f};
    mutable bool worldKept_ = false;
    mutable bool worldPlain_ = true;  // world_'s first three columns are the identity's, bit for bit
    bool watcherQuiet_ = false;
    bool localMoveOnly_ = true;  // no local turn or scale: the parent's axes carry over
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
