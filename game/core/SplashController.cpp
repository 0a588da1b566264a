/*
 * Fills a progress bar for a fixed splash time while the main scene is prepared in the background,
 * then loads that scene. Start sets the title and launches LoadMyLevel, which runs
 * FillBarWhileWaiting beside itself. The two share `async`: once the load is stored there the
 * filling stops and the loading loop drives the bar.
 */
#include "game/core/SplashController.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/App.h"
#include "engine/services/Localization.h"
#include "engine/platform/Log.h"
#include "engine/time/SceneManager.h"
#include "engine/time/World.h"

namespace game {

FD_COMPONENT(SplashController);

namespace {
// Whole percent, halves away from zero.
std::string percent(float progress) { return std::to_string(std::lround(progress * 100.0f)); }
}  // namespace

void SplashController::visit(engine::Fields& f) {
    f("progressSlider", progressSlider);
    f("txtApp", txtApp);
}

void SplashController::OnEnable() {
    // Registered before localizeAll, so that pass can already use this provider.
    engine::Localization::registerProvider(this);
    engine::Localization::localizeAll();
}

void SplashController::OnDisable() { engine::Localization::unregisterProvider(this); }

void SplashController::Start() {
    if (engine::Text* title = txtApp.get()) title->setText(engine::App::productName());
    changeScene();
}

void SplashController::changeScene() { startRoutine(LoadMyLevel(kMainScene)); }

// Only ever raises the bar, so the change from the waiting phase to the loading phase cannot make
// it jump back.
void SplashController::showProgress(float value) {
    if (engine::Slider* bar = progressSlider.get(); bar && value > bar->value()) bar->setValue(value);
}

engine::Routine SplashController::FillBarWhileWaiting() {
    const double start = engine::World::current().time.time;
    while (!async) {
        const double waited = engine::World::current().time.time - start;
        // The share of time waited is capped at 1, so the bar halts at kBuiltProgress if the load
        // is late; halfway through the wait it shows half of that.
        showProgress(kBuiltProgress * static_cast<float>(std::min(1.0, waited / kSplashSeconds)));
        co_await engine::NextFrame();
    }
}

engine::Routine SplashController::LoadMyLevel(std::string levelName) {
    engine::World& world = engine::World::current();
    // Built in the background during the wait; the load after it takes what is built.
    world.scenes.prepareScene(levelName);
    startRoutine(FillBarWhileWaiting());
    co_await engine::WaitForSeconds(kSplashSeconds);
    async = world.scenes.loadSceneAsync(levelName);
    async->allowSceneActivation = true;
    progress = kFirstProgress;
    while (!async->isDone) {
        // Closes a fixed share of the remaining gap each frame and does not measure the load: at
        // 0.5, a share of 0.1 would give 0.55, then 0.595. The full bar is set only after the load
        // succeeds.
        progress += (1 - progress) * kSmoothing;
        engine::Log::info("<Loading Scene : " + levelName + " : " + percent(progress) + ">");
        showProgress(progress);
        co_await engine::NextFrame();
    }
    if (async->failed) co_return;  // logged by the scene manager; the run ends on it
    showProgress(1.0f);
    engine::Log::info("<Loading Complete : " + levelName + " : 100>");
}

engine::Routine SplashController::LoadScene(std::string levelName) {
    co_await engine::NextFrame();
    engine::World::current().scenes.loadScene(levelName);
}

engine::Routine SplashController::LoadLevel(std::string levelName) {
    // The component stays disabled until the loaded scene has been made active.
    setEnabled(false);
    std::shared_ptr<engine::AsyncLoad> load = engine::World::current().scenes.loadSceneAsync(levelName, true);
    while (!load->isDone) co_await engine::NextFrame();
    // Active once it is in place, at the end of the frame that finished it.
    co_await engine::WaitForEndOfFrame();
    engine::SceneManager& scenes = engine::World::current().scenes;
    if (engine::Scene* loaded = scenes.find(levelName)) scenes.setActiveScene(loaded);
    setEnabled(true);
}

engine::Routine SplashController::ExecuteAfterTime(float time, std::function<void()> task) {
    co_await engine::WaitForSeconds(time);
    if (task) task();
}

}  // namespace game
