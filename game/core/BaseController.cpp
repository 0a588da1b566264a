/*
 * Wraps the action in a timed routine from Utilities and starts it on this controller.
 */
#include "game/core/BaseController.h"

#include "game/services/Utilities.h"

namespace game {

engine::RoutineHandle BaseController::ExecuteAfterTime(float seconds, std::function<void()> action) {
    return startRoutine(Utilities::ExecuteAfterTime(seconds, std::move(action)));
}

}  // namespace game
