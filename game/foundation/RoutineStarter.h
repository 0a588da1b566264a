#pragma once
// Runs a timed routine for code that has no component of its own: each call makes a host object
// named "routine", runs the routine to its end there and then destroys the host.
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace game {

class RoutineStarter : public engine::Component {
public:
    static engine::RoutineHandle Run(engine::Routine routine);

private:
    engine::Routine runThenDestroy(engine::Routine routine);
};

}  // namespace game
