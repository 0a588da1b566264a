#pragma once
// The game in a browser page: the window (SDL's canvas), the frame loop driven by the browser's
// animation frames instead of a blocking loop, and what the page asks of the game between frames
// (the back key, the page hidden or shown, the UI dump, the first touch that may start sound).
// With --autoplay the bot plays in the page, drawn as a player sees it.
#include <memory>
#include <string>

#include "app/FramePresenter.h"
#include "app/Options.h"
#include "engine/input/InputScript.h"
#include "engine/time/World.h"
#include "engine/window/EventPump.h"
#include "engine/window/PortraitSurface.h"
#include "engine/window/Window.h"

namespace game {
class AutoplayBot;
class HeadlessSession;
}  // namespace game

class WebRun {
public:
    explicit WebRun(Options options);
    ~WebRun();

    // Opens the canvas, loads the first scene and hands the frame loop to the browser. Answers the
    // exit code of a start that failed; 0 once the loop runs (main() then returns, the page goes on).
    int start();

    // One animation frame of the browser.
    void frame();

    void back();                     // the browser's back gesture, as the back key
    void pageHidden(bool hidden);    // pauses and saves when hidden; goes on when shown
    void userGesture();              // a touch, click or key: the page may start sound now
    std::string dumpUi() const;      // the UI as the --dump-ui lines
    // Where the runner's head is in the level being played ({"x":..,"z":..}), "null" between levels:
    // what a test of steering reads, as the headless tests read the runner.
    std::string runnerText() const;

    engine::World& world() { return *world_; }

private:
    void stepBot(float dt);
    bool botPlaying() const;
    void end();

    Options options_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::PortraitSurface> surface_;
    std::unique_ptr<FramePresenter> presenter_;
    std::unique_ptr<engine::EventPump> pump_;
    engine::InputScript script_;
    std::unique_ptr<engine::World> ownWorld_;
    std::unique_ptr<game::HeadlessSession> session_;  // --autoplay: the bot's world
    std::unique_ptr<game::AutoplayBot> bot_;
    engine::World* world_ = nullptr;
    long long lastFrame_ = 0;  // --frames, or a script's last frame: the run ends there (0: never)
    size_t reported_ = 0;
    double lastFrameMs_ = 0;
    bool backHeld_ = false;
    bool ended_ = false;
};
