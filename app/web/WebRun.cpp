#include "app/web/WebRun.h"

#include <emscripten/emscripten.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/GameStart.h"
#include "app/UiOptions.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiDump.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/HeadlessSession.h"
#include "game/core/GameController.h"
#include "game/persistence/SaveManager.h"
#include "game/runner/RootController.h"

namespace {
constexpr float kFixedStep = 1.0f / 60.0f;
}

WebRun::WebRun(Options options) : options_(std::move(options)) {}

WebRun::~WebRun() = default;

int WebRun::start() {
    engine::WindowSettings ws;
    // The page sizes the canvas (the whole viewport); SDL follows it at the device's pixel ratio.
    ws.width = std::max(1, EM_ASM_INT({ return window.innerWidth; }));
    ws.height = std::max(1, EM_ASM_INT({ return window.innerHeight; }));
    ws.vsync = true;
    engine::App::setHeadless(false);
    if (options_.autoplay) {
        // The bot plays on the fixed time step it plays on everywhere, in a world it steps itself.
        session_ = std::make_unique<game::HeadlessSession>();
        world_ = &session_->world();
        // It plays as it does headless on the desktop (no consent lookup without ?consent-host,
        // no links opened), only drawn here.
        world_->system<engine::RenderSystem>().setBuildingFrames(true);
    } else {
        ownWorld_ = std::make_unique<engine::World>();
        ownWorld_->headless = false;
        world_ = ownWorld_.get();
    }
    if (std::string error; !options_.input.empty() && !script_.load(options_.input, error)) {
        engine::Log::error(error);
        return 2;
    }
    // As headless: a recorded session brings the seed and start time it ran with; the query wins.
    engine::Random::seed(options_.seedGiven || !script_.hasSeed() ? options_.seed : script_.seed());
    const std::string utc = options_.utc.empty() ? script_.utc() : options_.utc;
    if (!utc.empty() && !engine::Clock::startAt(utc)) {
        engine::Log::error(options_.input + ": \"utc\" is not a moment like 2026-12-23T10:00:00Z: " + utc);
        return 2;
    }

    window_ = engine::Window::open(ws);
    if (!window_) {
        engine::Log::error("No WebGL 2 canvas could be opened");
        return 1;
    }
    surface_ = std::make_unique<engine::PortraitSurface>(*window_);
    surface_->update();
    presenter_ = std::make_unique<FramePresenter>(*surface_, FramePresenter::Settings{"", 1, options_.stats, true});
    if (!presenter_->init(*world_)) return 1;
    if (int rc = UiOptions::apply(options_, world_->input)) return rc;
    // As headless: a script runs to the frame it ends on, unless --frames says otherwise; the run
    // then quits (and saves) as a finished headless run does.
    lastFrame_ = options_.frames > 0 ? options_.frames : script_.endFrame();
    pump_ = std::make_unique<engine::EventPump>(window_.get());
    // The bot presses in the 1080x1920 screen of a headless run; the page's input takes over the
    // world's screen once it has played its levels.
    if (!options_.autoplay) pump_->updateSizes(*world_);

    if (session_) {
        if (!session_->start(options_.scene)) return 1;
        bot_ = std::make_unique<game::AutoplayBot>(*session_);
    } else if (!startGame(*world_, options_.scene)) {
        return 1;
    }
    lastFrameMs_ = emscripten_get_now();
    return 0;
}

void WebRun::frame() {
    if (ended_) return;
    engine::World& w = *world_;
    if (backHeld_) {
        w.input.queueKey(engine::Key::Escape, false);
        backHeld_ = false;
    }
    if (bot_ && botPlaying()) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the bot has the game until its levels are played
    } else {
        pump_->poll(w);
    }
    if (w.quitRequested() || w.scenes.loadFailed()) return end();

    const double now = emscripten_get_now();
    float dt = static_cast<float>(std::clamp((now - lastFrameMs_) / 1000.0, 0.0, 0.1));
    lastFrameMs_ = now;
    // A script plays frame for frame on the fixed step, as it does headless.
    if (!options_.input.empty()) dt = kFixedStep;
    script_.feed(w.time.frameCount + 1, w.input);
    surface_->update();
    if (bot_) stepBot(dt);
    else presenter_->frame(w, dt);
    surface_->present();
    if (lastFrame_ > 0 && w.time.frameCount >= lastFrame_) end();
}

bool WebRun::botPlaying() const { return reported_ < static_cast<size_t>(std::max(1, options_.levels)); }

void WebRun::stepBot(float dt) {
    engine::PixelSize size = surface_->drawableSize();
    if (!botPlaying()) {
        // The bot has played its levels; the player has the game from here.
        presenter_->frame(*world_, dt);
        return;
    }
    presenter_->renderer().beginFrame(surface_->framebuffer(), size.width, size.height);
    bot_->step();
    presenter_->renderer().endFrame();
    for (; reported_ < bot_->reports().size(); ++reported_) {
        const std::string json = bot_->reports()[reported_].json();
        std::printf("%s\n", json.c_str());
        std::fflush(stdout);
        EM_ASM({ if (Module.fdReport) Module.fdReport(UTF8ToString($0)); }, json.c_str());
    }
    if (!botPlaying()) pump_->updateSizes(*world_);  // the player's from here
}

void WebRun::end() {
    ended_ = true;
    engine::World& w = *world_;
    w.applicationQuit();  // saves
    presenter_->finish();
    emscripten_cancel_main_loop();
    const bool failed = w.scenes.loadFailed() || game::SaveManager::LastSaveFailed();
    EM_ASM({ if (Module.fdEnded) Module.fdEnded($0); }, failed ? 1 : 0);
}

void WebRun::back() {
    if (ended_) return;
    world_->input.queueKey(engine::Key::Escape, true);
    backHeld_ = true;  // let go on the next frame: a press, as the key gives it
}

void WebRun::pageHidden(bool hidden) {
    if (ended_) return;
    // As a phone's app going to the background: the game pauses and saves now, since a hidden page
    // gets no more animation frames and may be closed without another word.
    SDL_Event e{};
    e.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    pump_->poll(*world_);
    if (!hidden) lastFrameMs_ = emscripten_get_now();  // the time away is no frame's
}

void WebRun::userGesture() {
    // Browsers start sound only once the player has touched the page.
    if (!ended_) world_->system<engine::AudioSystem>().useDevice();
}

std::string WebRun::dumpUi() const {
    std::ostringstream out;
    engine::UiDump::write(*world_, out);
    return out.str();
}

std::string WebRun::runnerText() const {
    auto* controller = world_->findObjectOfType<game::GameController>();
    engine::GameObject* level = controller ? controller->currentLevelScreen.get() : nullptr;
    auto* runner = level && !level->destroyPending() ? level->getComponentInChildren<game::RootController>() : nullptr;
    engine::GameObject* head = runner ? runner->rootObject.get() : nullptr;
    if (!head) return "null";
    const engine::Vec3 at = head->transform().position();
    char text[96];
    std::snprintf(text, sizeof text, "{\"x\":%.9g,\"z\":%.9g}", at.x, at.z);
    return text;
}
