// Window and app events: pause and resume notifications, quitting, pointer let go on pause.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/window/EventPump.h"
#include "support/TestWorld.h"

namespace {

// Builds SDL events by hand and passes them straight to an EventPump, then checks what reaches the
// world: the pause calls a component records, the hidden and paused flags, the quit request and
// the pointer. send() hands events to handle() in list order, without a real window or the SDL
// queue. The pointer test also steps a frame after each event before it reads the input.
struct PauseRecorder : engine::Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

SDL_Event windowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct PumpFixture : TestWorld {
    engine::EventPump pump;
    // The TestWorld base is built before this initialiser runs, so make() already has a world to
    // put the object in.
    PauseRecorder* recorder = make("Recorder")->addComponent<PauseRecorder>();
    void send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) pump.handle(e, world);
    }
};

}  // namespace

TEST(EventPump, FocusAndMinimiseBecomeOnePauseAndOneResume) {
    PumpFixture f;
    f.send({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    // Two events but one entry: a second true would mean the component was told of the same pause
    // twice.
    EXPECT_EQ(f.recorder->calls, std::vector<bool>{true});
    EXPECT_TRUE(f.pump.hidden());
    // Restored but not yet focused: still paused.
    f.send({windowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(f.recorder->calls, std::vector<bool>{true});
    EXPECT_FALSE(f.pump.hidden());
    f.send({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(f.recorder->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(f.pump.paused());
}

TEST(EventPump, MobileBackgroundPausesAndHides) {
    PumpFixture f;
    f.send({appEvent(SDL_APP_WILLENTERBACKGROUND)});
    EXPECT_TRUE(f.pump.hidden());
    f.send({appEvent(SDL_APP_DIDENTERFOREGROUND)});
    EXPECT_EQ(f.recorder->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(f.pump.hidden());
}

TEST(EventPump, ClosingQuits) {
    for (SDL_Event e : {appEvent(SDL_QUIT), windowEvent(SDL_WINDOWEVENT_CLOSE), appEvent(SDL_APP_TERMINATING)}) {
        // A new world for each event, so an earlier quit request cannot satisfy a later check.
        PumpFixture f;
        f.send({e});
        EXPECT_TRUE(f.world.quitRequested()) << e.type;
    }
}

TEST(EventPump, APauseMidDragLetsThePointerGo) {
    PumpFixture f;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    f.send({down});
    f.frames(1);
    EXPECT_TRUE(f.world.input.pointerPressed());
    // No button-up event is sent, so only the pause can release the pointer.
    f.send({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    f.frames(1);
    EXPECT_FALSE(f.world.input.pointerPressed());
}
