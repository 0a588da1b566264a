/*
 * Starts the Utilities delay routine on this component and returns its handle to the caller.
 */
#include "game/foundation/BaseController.h"

#include "game/foundation/Utilities.h"

namespace game {

engine::RoutineHandle BaseController::ExecuteAfterTime(float seconds, std::function<void()> action) {
    return startRoutine(Utilities::ExecuteAfterTime(seconds, std::move(action)));
}

}  // namespace game
