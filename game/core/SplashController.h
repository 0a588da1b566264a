#pragma once
// The splash scene: shows the app's name, waits 3 s of game time, then loads the main scene in the
// background with a progress bar on a smoothed curve (never the loader's own figure, never moving
// backwards), logging each step:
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

    // The controller provides no text parameters.
    std::optional<std::string> getParameterValue(const std::string&) override { return std::nullopt; }

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

}  // namespace game
