#pragma once
// A growable pool of copies of one template object. Copies are handed out and taken back instead
// of being made and destroyed again and again; when every copy is out, the next request makes one
// more, so a pool never refuses. A copy waits under `parent`, hidden by deactivation or, for UI,
// by making its group transparent and inert. The pool owns no object (the scene does); copies it
// made outlive it and are then plain objects.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/pooling/PoolObject.h"

namespace game {

enum class PoolBehaviour { Deactivate = 0, GroupFade = 1 };

class ObjectPool {
public:
    engine::Ref<engine::GameObject> objectTemplate;
    // Every copy ever made by this pool, in creation order.
    std::vector<engine::Ref<PoolObject>> poolObjects;
    engine::Ref<engine::GameObject> parent;
    PoolBehaviour poolBehaviour = PoolBehaviour::Deactivate;

    // Makes `initialSize` copies at once (none for a size below 1).
    ObjectPool(engine::GameObject* objectTemplate, int initialSize, engine::GameObject* parent,
               PoolBehaviour poolBehaviour = PoolBehaviour::Deactivate);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A new empty, deactivated object called `name` under `containerParent`: a place for copies to wait.
    static engine::GameObject* CreatePoolContainer(engine::GameObject* containerParent, const std::string& name);

    // Hands out a copy: the first waiting one in creation order, else a new one (`instantiated`
    // then tells so). The `newParent` forms move it there, keeping its local placement.
    engine::GameObject* GetObject();
    engine::GameObject* GetObject(bool& instantiated);
    engine::GameObject* GetObject(engine::GameObject* newParent);
    engine::GameObject* GetObject(engine::GameObject* newParent, bool& instantiated);
    // Typed forms: the copy's component of kind T (none when the copy has none).
    template <class T> T* GetObject() { return componentOf<T>(GetObject()); }
    template <class T> T* GetObject(bool& instantiated) { return componentOf<T>(GetObject(instantiated)); }
    template <class T> T* GetObject(engine::GameObject* newParent) { return componentOf<T>(GetObject(newParent)); }
    template <class T> T* GetObject(engine::GameObject* newParent, bool& instantiated) {
        return componentOf<T>(GetObject(newParent, instantiated));
    }

    // Takes a copy back to the pool that made it (whichever pool is asked); an object no pool
    // made is left alone, with a warning.
    void ReturnObjectToPool(engine::GameObject& object);
    void ReturnObjectToPool(PoolObject& copy);
    // Every copy, in order, also those already waiting.
    void ReturnAllObjectsToPool();
    // Forgets every copy: their pool marks go, the objects stay in the scene.
    void DestroyAllObjects();
    // One more copy, put in the pool at once.
    PoolObject* CreateObject();

    int size() const { return static_cast<int>(poolObjects.size()); }
    int waiting() const;

private:
    template <class T> static T* componentOf(engine::GameObject* g) { return g ? g->getComponent<T>() : nullptr; }
    void hide(PoolObject& copy);
    void show(PoolObject& copy);
};

}  // namespace game
