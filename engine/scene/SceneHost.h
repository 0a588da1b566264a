#pragma once
// What scene objects tell the world that runs them. Objects live below the world: they know only
// this face of it. The running world registers itself here for its life; without one (objects
// built in a test, templates being loaded) nothing is told.
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

class SceneHost {
public:
    static SceneHost* current() { return current_; }

    // Objects whose activeInHierarchy changed, in hierarchy order.
    virtual void objectsActivated(std::vector<GameObject*>& turnedOn, std::vector<GameObject*>& turnedOff) = 0;
    // A component was added to an active object, or enabled/disabled on one.
    virtual void componentAdded(Component& c) = 0;
    virtual void componentEnabledChanged(Component& c) = 0;
    // Where an object unparented outside any scene goes.
    virtual Scene* activeScene() = 0;

protected:
    SceneHost() = default;
    ~SceneHost() = default;
    static void setCurrent(SceneHost* host) { current_ = host; }

private:
    static inline SceneHost* current_ = nullptr;
};

}  // namespace engine
