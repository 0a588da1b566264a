#pragma once
// Weak handles to scene objects and components. The scene owns objects and objects own their
// components; a handle never owns and reads as none once its target is destroyed.
#include <memory>

namespace engine {

class Object;

// Shared by an object and every handle to it; the object clears it when it is destroyed.
struct Life {
    Object* target = nullptr;
};

// Base of everything a handle can point at (scene objects and components).
class Object {
public:
    Object() : life_(std::make_shared<Life>(Life{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->target = nullptr; }

    const std::shared_ptr<Life>& life() const { return life_; }
    // True once destroy() has been called on it (it is removed at the end of the frame).
    bool destroyPending() const { return destroyPending_; }

protected:
    friend class World;
    friend class GameObject;
    std::shared_ptr<Life> life_;
    bool destroyPending_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? static_cast<const Object*>(target)->life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { life_.reset(); }

private:
    std::shared_ptr<Life> life_;
};

}  // namespace engine
