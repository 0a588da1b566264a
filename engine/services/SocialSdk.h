#pragma once
// The social SDK: is-initialised query, initialise with an init-complete and a hide-game callback,
// activate the app, log app events with parameters. On the desktop each call (but the query) is
// one line in analytics.jsonl (SdkLog):
//   {"sdk":"social","call":"init","initialized":true}
//   {"sdk":"social","call":"activateApp"}
//   {"sdk":"social","call":"logAppEvent","name":"settings_opened","params":{"referrer_name":"settings"}}
// Initialising succeeds at once and calls the init-complete callback within init(); the desktop
// never covers the game, so the hide-game callback runs only through setGameCovered (tests).
// Like the real SDK, activateApp and logAppEvent before a successful init are refused (a warning
// in the log, no line).
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Json.h"

namespace engine {

class SocialSdk {
public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;

    static bool isInitialized();
    static void init(InitCallback onInitComplete, HideCallback onHideGame);
    static void activateApp();
    // `parameters`: an object of name -> value (string or number), or null for none.
    static void logAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                            const Json& parameters = nullptr);

    // Test hooks: make the next init fail (the SDK stays uninitialised), and cover or uncover the
    // game as the SDK's own screens would (calls the hide-game callback with !covered).
    static void setAvailable(bool available);
    static void setGameCovered(bool covered);
    static void reset();
};

}  // namespace engine
