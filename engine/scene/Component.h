#pragma once
// Behaviour attached to a scene object. The world calls its steps at fixed moments of the frame.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Fields;
class Collider;
struct Collision;
class Routine;
struct RoutineHandle;

// Which per-frame steps a component type overrides; only those are called every frame.
enum CallbackMask : uint8_t {
    kCallsFixedUpdate = 1,
    kCallsUpdate = 2,
    kCallsLateUpdate = 4,
};

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const { return *transform_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Name the type was registered under ("" when unregistered).
    const std::string& typeName() const;

    // Content fields, listed once: the loader and the template copy both use this list.
    virtual void visit(Fields&) {}
    // What makes this component unusable as it was loaded ("" when nothing). Asked of every
    // component of a template once the whole template is built, so it may look at its neighbours.
    virtual std::string contentProblem() const { return {}; }

    // Steps, called by the world.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Contacts, called during the physics step.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnParticleCollision(GameObject& other) {}

    // Timed routines hosted by this component; they end when the object is destroyed or deactivated.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    template <class T> T* getComponent() const;

    uint8_t callbackMask() const { return callbacks_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    template <class T> static uint8_t detectCallbacks() {
        uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCallsFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallsUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCallsLateUpdate;
        return m;
    }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, read by most steps
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool listed_ = false;   // in the world's per-frame lists
    uint8_t callbacks_ = 0;
    int32_t slot_[3] = {-1, -1, -1};  // index in each per-frame list
};

}  // namespace engine
