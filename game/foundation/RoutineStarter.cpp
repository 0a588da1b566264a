/*
 * Wraps a routine so that the object hosting it goes away when it ends.
 */
#include "game/foundation/RoutineStarter.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/time/World.h"

namespace game {

FD_COMPONENT(RoutineStarter);

engine::RoutineHandle RoutineStarter::Run(engine::Routine routine) {
    engine::GameObject* host = engine::World::current().createObject("routine");
    auto* starter = host->addComponent<RoutineStarter>();
    return starter->startRoutine(starter->runThenDestroy(std::move(routine)));
}

engine::Routine RoutineStarter::runThenDestroy(engine::Routine routine) {
    co_await std::move(routine);
    // This must come last: it destroys the host that this very routine runs on.
    engine::destroy(gameObject());
}

}  // namespace game
