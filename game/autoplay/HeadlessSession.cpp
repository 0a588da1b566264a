/*
 * Runs the game's world in fixed steps with no window, for callers that play it from code. The
 * services are created before the first scene loads, and after that the game moves on a frame at a
 * time as the caller asks. Pointer events are queued for the coming frame, and the level lookups
 * go through kept references that are checked again at each call.
 */
#include "game/autoplay/HeadlessSession.h"

#include "engine/platform/App.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Localization.h"
#include "game/core/GameController.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/runner/RootController.h"

namespace game {

HeadlessSession::HeadlessSession() : world_(std::make_unique<engine::World>()) {
    world_->headless = true;
    world_->system<engine::RenderSystem>().setBuildingFrames(false);  // nothing is shown
    engine::App::setHeadless(true);
}

HeadlessSession::~HeadlessSession() {
    if (world_) world_->applicationQuit();
}

bool HeadlessSession::start(const std::string& scene) {
    // As every run of the game starts: the game-wide services, then the first scene.
    DispatcherHelper::CreateInstance();
    engine::Localization::loadChosenLanguage();
    return world_->scenes.loadScene(scene);
}

void HeadlessSession::frame() { world_->frame(kFrameTime); }

void HeadlessSession::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// The condition is asked before the clock, so a wait of 0 seconds still makes one check without
// running a frame, and a condition met by the last frame counts as success.
bool HeadlessSession::runUntil(const std::function<bool()>& done, double seconds) {
    const double until = gameTime() + seconds;
    while (!done()) {
        if (gameTime() >= until) return false;
        frame();
    }
    return true;
}

void HeadlessSession::pointerDown(engine::Vec2 at) { queue(engine::PointerEvent::Kind::Down, "down", at); }
void HeadlessSession::pointerMove(engine::Vec2 to) { queue(engine::PointerEvent::Kind::Move, "move", to); }
void HeadlessSession::pointerUp(engine::Vec2 at) { queue(engine::PointerEvent::Kind::Up, "up", at); }

// Nine significant digits are enough to bring a 32-bit float back exactly from the script.
void HeadlessSession::queue(engine::PointerEvent::Kind kind, const char* name, engine::Vec2 at) {
    world_->input.queuePointer(kind, at);
    // Frames of an input script count from 1; the queued event belongs to the next frame.
    if (record_)
        std::fprintf(record_, "{\"frame\":%lld,\"pointer\":\"%s\",\"x\":%.9g,\"y\":%.9g}\n",
                     static_cast<long long>(world_->time.frameCount) + 1, name, at.x, at.y);
}

double HeadlessSession::gameTime() const { return world_->time.time; }

GameController* HeadlessSession::gameController() const {
    GameController* kept = controller_.get();
    // Searches the world again once the kept controller is gone or about to be destroyed; the
    // answer may still be null.
    if (!kept || kept->gameObject()->destroyPending()) controller_ = kept = world_->findObjectOfType<GameController>();
    return kept;
}

engine::GameObject* HeadlessSession::level() const {
    GameController* controller = gameController();
    engine::GameObject* current = controller ? controller->currentLevelScreen.get() : nullptr;
    return current && !current->destroyPending() ? current : nullptr;
}

RootController* HeadlessSession::runner() const {
    engine::GameObject* current = level();
    if (!current) return nullptr;
    // A new level or a lost runner forces a new search. A level without a RootController is
    // searched again at each call.
    if (runnerLevel_.get() != current || !runner_) {
        runnerLevel_ = current;
        runner_ = current->getComponentInChildren<RootController>();
    }
    return runner_.get();
}

}  // namespace game
