#pragma once
// The running world: loaded scenes, the frame loop and its order, routines, systems.
//
// Frame order: starts of new components -> fixed steps (FixedUpdate, then each system's fixed
// step: contacts) -> input (pointer events) -> Update -> resumed routines -> system updates
// (tweens, animation, audio) -> LateUpdate -> render -> end of frame (end-of-frame waits, one-frame
// input flags cleared, destroyed objects removed, pending scene loads applied).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneHost.h"
#include "engine/time/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine {

// An engine service that takes part in the frame (physics, tweens, UI events, audio, rendering).
class System {
public:
    virtual ~System() = default;
    virtual int order() const { return 0; }  // lower runs first within a phase
    virtual void fixedStep() {}
    virtual void input() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void render() {}
    virtual void endOfFrame() {}
    virtual void objectDestroyed(GameObject&) {}
};

class World : public SceneHost {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static bool exists();

    TimeState time;
    InputState input;
    SceneManager scenes;
    bool headless = true;

    // One frame of `dt` seconds of unscaled time.
    void frame(double dt);
    bool inFrame() const { return inFrame_; }

    // The app is paused (sent to the background) or resumed; and quitting.
    void applicationPause(bool paused);
    void applicationQuit();
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    // Systems, made on first use and kept for the world's life.
    template <class S> S& system();
    template <class S> S* findSystem() const;

    // Objects.
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // Copy of `original` and its hierarchy; the copy's creation and enabling steps run now.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);
    GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, GameObject* parent = nullptr);
    // Deferred to the end of the frame (or after `delay` seconds of game time).
    void destroy(Object* target, float delay = 0);
    // Destroys at once; for tear-down outside the frame.
    void destroyImmediate(Object* target);
    void dontDestroyOnLoad(GameObject& root);

    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    // Object by path of names from a root of a loaded scene ("Canvas/HUD/Label").
    GameObject* find(const std::string& path) const;

    // Routines.
    RoutineHandle startRoutine(Component& host, Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopRoutines(const Component& host);
    size_t runningRoutines() const { return routines_.size(); }

    // Called by scene objects and components (activation bookkeeping).
    void componentAdded(Component& c) override;
    void componentEnabledChanged(Component& c) override;
    void objectsActivated(std::vector<GameObject*>& turnedOn, std::vector<GameObject*>& turnedOff) override;
    Scene* activeScene() override { return scenes.activeScene(); }
    // Runs the creation and enabling steps of every component in these hierarchies that is due.
    void runCreation(const std::vector<GameObject*>& roots);
    void deleteNow(GameObject& obj);

private:
    struct RoutineEntry {
        Routine::Handle handle;
        std::shared_ptr<Life> host;
        GameObject* hostObject;
        uint32_t hostEpoch;
        unsigned long long id;
    };
    friend class Routine;
    friend struct detail::WaitAwaiter;
    // Puts a detached object under `parent` (none: a root of the active scene).
    GameObject* place(std::unique_ptr<GameObject> object, GameObject* parent);
    // Activation flags of a newly placed hierarchy, then its creation and enabling steps.
    void bringToLife(GameObject& root);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void list(Component& c);
    void unlist(Component& c);
    bool resume(RoutineEntry& e);
    void runRoutines(bool endOfFrame);
    bool waitOver(const Wait& w, bool endOfFrame) const;
    void processDestroys();
    void processDelayedDestroys();
    void compactLists();
    template <class F> void forSystems(F&& f);

    std::vector<Component*> lists_[3];  // fixed, update, late; removed entries are null until compacted
    bool listsDirty_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    struct Delayed { Ref<Object> target; double at; };
    std::vector<Delayed> delayedDestroys_;
    std::vector<RoutineEntry> routines_;
    std::vector<RoutineEntry> newRoutines_;
    RoutineEntry* running_ = nullptr;
    unsigned long long nextRoutineId_ = 1;
    std::map<std::type_index, std::unique_ptr<System>> systemsByType_;
    std::vector<System*> systems_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool quitDone_ = false;
};

// Short forms for game code.
inline GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false) {
    return World::current().instantiate(original, parent, worldPositionStays);
}
inline void destroy(Object* target, float delay = 0) { World::current().destroy(target, delay); }
template <class T> T* findObjectOfType(bool includeInactive = false) { return World::current().findObjectOfType<T>(includeInactive); }

// ---- templates ----

template <class S> S& World::system() {
    auto it = systemsByType_.find(typeid(S));
    if (it != systemsByType_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>();
    S& ref = *s;
    systemsByType_.emplace(typeid(S), std::move(s));
    systems_.push_back(&ref);
    std::stable_sort(systems_.begin(), systems_.end(), [](System* a, System* b) { return a->order() < b->order(); });
    return ref;
}

template <class S> S* World::findSystem() const {
    auto it = systemsByType_.find(typeid(S));
    return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second.get());
}

template <class F> void World::forSystems(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
}

template <class T> T* World::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    scenes.forEachObject([&](GameObject& g) {
        if (found || g.destroyPending() || (!includeInactive && !g.activeInHierarchy())) return;
        found = g.getComponent<T>();
    });
    return found;
}

template <class T> std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    scenes.forEachObject([&](GameObject& g) {
        if (g.destroyPending() || (!includeInactive && !g.activeInHierarchy())) return;
        for (T* t : g.getComponents<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace engine
