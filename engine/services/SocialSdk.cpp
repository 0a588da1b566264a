/*
 * Keeps the SDK's state in one static State and writes calls to the log through SdkLog. init must
 * succeed before activateApp or logAppEvent write anything; until then they only warn.
 */
#include "engine/services/SocialSdk.h"

#include "engine/platform/Log.h"
#include "engine/services/SdkLog.h"

namespace engine {
namespace {
struct State {
    bool initialized = false;
    bool available = true;
    SocialSdk::HideCallback onHide;
};
State& st() {
    static State s;
    return s;
}
}  // namespace

bool SocialSdk::isInitialized() { return st().initialized; }

void SocialSdk::init(InitCallback onInitComplete, HideCallback onHideGame) {
    auto& s = st();
    s.onHide = std::move(onHideGame);
    // An unavailable SDK does not undo an earlier successful init.
    if (s.available) s.initialized = true;
    Json f = Json::object();
    f["initialized"] = s.initialized;
    SdkLog::write("social", "init", f);
    // Runs after a failed init too, and last, so the callback can ask isInitialized for the
    // outcome.
    if (onInitComplete) onInitComplete();
}

void SocialSdk::activateApp() {
    if (!st().initialized) {
        Log::warning("[SocialSdk] activateApp before initialisation ignored");
        return;
    }
    SdkLog::write("social", "activateApp");
}

void SocialSdk::logAppEvent(const std::string& name, std::optional<float> valueToSum, const Json& parameters) {
    if (!st().initialized) {
        Log::warning("[SocialSdk] logAppEvent before initialisation ignored: " + name);
        return;
    }
    Json f = Json::object();
    f["name"] = name;
    // A sum of 0 is still written; only an absent one is left out.
    if (valueToSum) f["valueToSum"] = *valueToSum;
    if (parameters.is_object()) f["params"] = parameters;
    else if (!parameters.is_null()) Log::warning("[SocialSdk] logAppEvent parameters must be an object: " + name);
    SdkLog::write("social", "logAppEvent", f);
}

// Stays in force for later inits until changed or reset.
void SocialSdk::setAvailable(bool available) { st().available = available; }

void SocialSdk::setGameCovered(bool covered) {
    // Copy first: the callback may call init again and replace it.
    auto cb = st().onHide;
    if (cb) cb(!covered);
}

void SocialSdk::reset() { st() = State{}; }

}  // namespace engine
