#pragma once
// The game run without a window: a world on a fixed time step of 1/60 s with the main scene
// loaded, pointer input queued in screen pixels (1080x1920, origin bottom-left), and lookups of
// the level being played. Tests, the autoplay bot and benchmarks drive the real game through it.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/time/World.h"

namespace game {

class RootController;
class GameController;

class HeadlessSession {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    HeadlessSession();
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    engine::World& world() { return *world_; }

    // Starts the game on `scene` (the splash scene loads the main scene after 3 s of game time);
    // answers false when it cannot be loaded.
    bool start(const std::string& scene);
    // Starts straight on "MainScene", as `--scene MainScene` does.
    bool loadMainScene() { return start("MainScene"); }
    void frame();
    void frames(int n);
    // Runs frames until `done` answers true or `seconds` of game time have passed; answers done().
    bool runUntil(const std::function<bool()>& done, double seconds);

    // Pointer events for the next frame.
    void pointerDown(engine::Vec2 at);
    void pointerMove(engine::Vec2 to);
    void pointerUp(engine::Vec2 at);
    // Writes every pointer event from now on as a line of an input script (`--input`), so a run
    // can be played again frame for frame; none stops it.
    void recordTo(std::FILE* out) { record_ = out; }

    double gameTime() const;
    GameController* gameController() const;
    // The level instance being played and its runner; none before the first level is built.
    // Both are looked up once per level and kept while it lasts.
    engine::GameObject* level() const;
    RootController* runner() const;

private:
    void queue(engine::PointerEvent::Kind kind, const char* name, engine::Vec2 at);
    std::unique_ptr<engine::World> world_;
    std::FILE* record_ = nullptr;
    mutable engine::Ref<GameController> controller_;
    mutable engine::Ref<engine::GameObject> runnerLevel_;  // the level runner_ was found in
    mutable engine::Ref<RootController> runner_;
};

}  // namespace game
