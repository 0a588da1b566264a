#pragma once
// Base of every scene manager: one registered instance per type, reachable through Instance().
// Instance() falls back to a search of the active scene objects, so managers may reach each other
// during creation in any order.
#include <string>

#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/time/World.h"
#include "game/foundation/TypeName.h"

namespace game {

template <class T>
class SingletonComponent : public engine::Component {
public:
    // Survive scene loads (moves the manager's root object to the kept scene).
    bool dontDestroyOnLoad = true;

    // The registered instance; else one found among the active scene objects (then remembered);
    // else none, with a warning.
    static T* Instance() {
        if (T* t = instance_.get()) return t;
        if (T* found = search()) {
            instance_ = found;
            return found;
        }
        engine::Log::warning("[SingletonComponent] Returning null instance for component of type " + typeNameOf<T>() + ".");
        return nullptr;
    }

    // Like Instance(), without the warning: for callers to whom a missing manager is normal.
    static T* InstanceIfExists() {
        if (T* t = instance_.get()) return t;
        if (T* found = search()) {
            instance_ = found;
            return found;
        }
        return nullptr;
    }

    static bool Exists() { return static_cast<bool>(instance_); }

    void visit(engine::Fields& f) override { f("dontDestroyOnLoad", dontDestroyOnLoad); }

    // Subclasses that override Awake call this first.
    void Awake() override { registerInstance(); }

protected:
    // Registers this object as the instance; answers false (after the warning) when another is.
    bool registerInstance() {
        T* self = static_cast<T*>(this);
        T* current = instance_.get();
        if (current && current != self) {
            engine::Log::warning("[SingletonComponent] Instance already set for type " + typeNameOf<T>());
            return false;
        }
        instance_ = self;
        if (dontDestroyOnLoad && engine::World::exists() && gameObject()) engine::World::current().dontDestroyOnLoad(*gameObject());
        return true;
    }

    bool isRegisteredInstance() const { return instance_.get() == static_cast<const T*>(this); }

private:
    static T* search() { return engine::World::exists() ? engine::World::current().findObjectOfType<T>() : nullptr; }
    static inline engine::Ref<T> instance_;
};

}  // namespace game
