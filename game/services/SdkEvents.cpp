// The shape in which the game's named events reach the outside SDKs, for the Links entries that
// report events before the analytics front is in the scene.
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/SocialSdk.h"
#include "game/core/Links.h"

namespace game {

void sendEventWithIntParameterThroughSdks(const std::string& eventName, const std::string& paramName, int value) {
    if (engine::SocialSdk::isInitialized()) {
        engine::Json parameters = engine::Json::object();
        parameters[paramName] = value;
        engine::SocialSdk::logAppEvent(eventName, std::nullopt, parameters);
    }
    engine::AnalyticsSdk::progression(engine::ProgressionStatus::Start, paramName, value);
}

}  // namespace game
