#pragma once
// The splash scene: shows the app's name, waits 3 s of game time, then loads the main scene in the
// background with a progress bar on a smoothed curve (never the loader's own figure, never moving
// backwards), logging each step. The main scene is built in the background from the first frame
// on, a few milliseconds a frame, so the load after the 3 s takes its frames without a long one;
// meanwhile the bar fills with the wait towards the built mark (0.9), and it is full when the load
// completes. Log lines:
//   "<Loading Scene : MainScene : 29>", "<Loading Scene : MainScene : 32>", ...
//   "<Loading Complete : MainScene : 100>"
// The main scene replaces the splash scene once loaded.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/LocalizationParameterProvider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
struct AsyncLoad;
}

namespace game {

class SplashController : public engine::Component, public engine::LocalizationParameterProvider {
public:
    static constexpr const char* kMainScene = "MainScene";
    static constexpr float kSplashSeconds = 3.0f;
    static constexpr float kFirstProgress = 0.25f;
    static constexpr float kSmoothing = 0.05f;
    static constexpr float kBuiltProgress = 0.9f;  // the bar at the end of the wait

    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Text> txtApp;
    // The loading routine's state.
    float progress = 0;
    std::shared_ptr<engine::AsyncLoad> async;

    void changeScene();
    void stopSplash() { changeScene(); }
    engine::Routine LoadMyLevel(std::string levelName);
    // Kept for scene bindings; nothing starts them.
    engine::Routine LoadScene(std::string levelName);
    engine::Routine LoadLevel(std::string levelName);
    engine::Routine ExecuteAfterTime(float time, std::function<void()> task);
    // While the splash waits: the bar fills with the time waited.
    engine::Routine FillBarWhileWaiting();

    // The controller provides no text parameters.
    std::optional<std::string> getParameterValue(const std::string&) override { return std::nullopt; }

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void showProgress(float value);
};

}  // namespace game
