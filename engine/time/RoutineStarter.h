#pragma once
// A host for routines started by code that has no component of its own. Its object survives
// scene loads, so such routines end only when they finish or are stopped.
#include "engine/time/Routine.h"

namespace engine {

class RoutineStarter {
public:
    static RoutineHandle start(Routine routine);
    static void stop(const RoutineHandle& handle);
};

}  // namespace engine
