/*
 * Asks the engine for 60 frames per second when the component starts.
 */
#include "game/runner/FrameRate.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace game {

FD_COMPONENT(FrameRate);

void FrameRate::Start() { engine::Time::setTargetFrameRate(60); }

}  // namespace game
