/*
 * At Start the component asks the social SDK to set up and then initializes analytics as soon as
 * that call returns, without checking how the social setup went. A reaction registered during
 * static initialization lets content write the update flag on the object that runs it.
 */
#include "game/services/SDKManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ReactionList.h"
#include "engine/platform/Log.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/SocialSdk.h"
#include "engine/time/Time.h"
#include "game/foundation/Utilities.h"

namespace game {

FD_COMPONENT(SDKManager);

namespace {
// The constant exists for its initializer, which registers the reaction as a side effect.
const bool operations = [] {
    // {"target": "SDKManager", "call": "SDKManager.SetAppUpdateAvailable", "args": [true]}
    engine::ReactionList::define("SDKManager.SetAppUpdateAvailable", [](engine::GameObject& g, const engine::Json& args) {
        // Only an explicit boolean false clears the flag: [] and ["x"] both set it, [false] does
        // not.
        if (auto* m = g.getComponent<SDKManager>()) m->isAppUpdateAvailable = args.empty() || !args[0].is_boolean() || args[0].get<bool>();
    });
    return true;
}();
}  // namespace

void SDKManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("isAppUpdateAvailable", isAppUpdateAvailable);
}

void SDKManager::Start() {
    initFacebook();
    engine::AnalyticsSdk::initialize();
}

void SDKManager::initFacebook() {
    // When the SDK is already up, init is not repeated and only the activation is reported.
    if (engine::SocialSdk::isInitialized()) {
        engine::SocialSdk::activateApp();
        return;
    }
    engine::SocialSdk::init(
        [] {
            if (engine::SocialSdk::isInitialized()) engine::SocialSdk::activateApp();
            else engine::Log::info("Failed to Initialize the Facebook SDK");
        },
        // The SDK's own screens cover the game: it stands still until they are gone.
        [](bool isGameShown) { engine::Time::setTimeScale(isGameShown ? 1.0f : 0.0f); });
}

engine::Routine SDKManager::ExecuteAfterTime(float time, std::function<void()> task) {
    return Utilities::ExecuteAfterTime(time, std::move(task));
}

}  // namespace game
