#pragma once
// Base of scene controllers: runs an action after a number of seconds of game time, hosted by
// the controller (the wait ends with it).
#include <functional>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace game {

class BaseController : public engine::Component {
public:
    engine::RoutineHandle ExecuteAfterTime(float seconds, std::function<void()> action);
};

}  // namespace game
