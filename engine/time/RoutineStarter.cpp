/*
 * Keeps one lazily made object in the persistent scene and starts every routine on its component,
 * so a scene change does not end them. host() builds the object again once the cached reference
 * has gone empty.
 */
#include "engine/time/RoutineStarter.h"

#include "engine/time/World.h"

namespace engine {
namespace {
struct RoutineStarterHost : Component {};

Component& host() {
    World& w = World::current();
    static Ref<Component> cached;
    if (!cached) {
        if (!w.scenes.activeScene()) w.scenes.createScene("Untitled");
        GameObject* g = w.createObject("RoutineStarter");
        w.dontDestroyOnLoad(*g);
        cached = g->addComponent<RoutineStarterHost>();
    }
    return *cached;
}
}  // namespace

RoutineHandle RoutineStarter::start(Routine routine) { return World::current().startRoutine(host(), std::move(routine)); }
void RoutineStarter::stop(const RoutineHandle& handle) { World::current().stopRoutine(handle); }

}  // namespace engine
