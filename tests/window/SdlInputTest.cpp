// SDL events to pointer, key and text input; window coordinates to screen pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/SdlInput.h"

using engine::InputState;
using engine::Key;
using engine::PointerEvent;
using engine::SdlInput;
using engine::Vec2;
using Kind = PointerEvent::Kind;

namespace {

// Feeds hand-made SDL events to an SdlInput and checks what arrives in an InputState: pointer
// events in screen pixels, key states and typed text. The builders fill in a few fields and leave
// the rest zero, so no window is needed. Fixture pairs the two objects. Input goes through
// handle(), which queues it, then beginFrame(), after which it can be read, then endFrame().
// feed() runs that cycle for pointer events, while the key and text tests run it step by step.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike the mouse builders, x and y are fractions of the window, with y growing downwards. In the
// Fixture's 1080x1920 pixels, (0.5, 0.25) becomes (540, 1440), because 1920 - 0.25 * 1920 = 1440.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Sets the keycode but no scancode, so a key is recognised here by its keycode alone.
SDL_Event key(bool down, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

struct Fixture {
    SdlInput sdl;
    InputState input;
    // A high-DPI window: 540x960 points, 1080x1920 pixels.
    Fixture() { sdl.setSizes({540, 960}, {1080, 1920}, input); }
    // Plays all the events into a single frame. A pointer still held at the end stays held for the
    // next call on the same Fixture. An empty list still runs a frame, which is how input queued
    // by other calls, such as release(), is read.
    std::vector<PointerEvent> feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) sdl.handle(e, input);
        input.beginFrame();
        // Copied before endFrame(), so the result does not depend on what the state keeps once the
        // frame is over.
        std::vector<PointerEvent> out = input.pointerEvents();
        input.endFrame();
        return out;
    }
};

void expectEvents(const std::vector<PointerEvent>& got, const std::vector<PointerEvent>& want) {
    // Must be an ASSERT: the loop below indexes both lists by the length of got. It leaves only
    // this helper, and the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << "event " << i;
        EXPECT_FLOAT_EQ(got[i].position.x, want[i].position.x) << "event " << i;
        EXPECT_FLOAT_EQ(got[i].position.y, want[i].position.y) << "event " << i;
    }
}

}  // namespace

TEST(SdlInput, SizesSetTheScreenAndSafeArea) {
    Fixture f;
    EXPECT_EQ(f.input.screenSize, Vec2(1080, 1920));
    EXPECT_EQ(f.input.safeArea, engine::Vec4(0, 0, 1080, 1920));
}

TEST(SdlInput, MouseInPointsBecomesPixelsFromTheBottomLeft) {
    Fixture f;
    // Points double to pixels and y is flipped: (270, 480) becomes (540, 1920 - 960), and the
    // bottom right corner (540, 960) becomes (1080, 0).
    expectEvents(f.feed({mouseButton(true, 0, 0), mouseMotion(270, 480), mouseButton(false, 540, 960)}),
                 {{Kind::Down, {0, 1920}}, {Kind::Move, {540, 960}}, {Kind::Up, {1080, 0}}});
    EXPECT_FALSE(f.sdl.pointerHeld());
}

TEST(SdlInput, InALandscapeWindowTheScreenIsTheGamesColumn) {
    Fixture f;
    // 1280x720 points and pixels, the game in the column 437..842.
    f.sdl.setSizes({1280, 720}, {1280, 720}, f.input, {437, 0}, {405, 720});
    EXPECT_EQ(f.input.screenSize, Vec2(405, 720));
    // The column's left edge is subtracted before y is flipped: 640 - 437 = 203 and 720 - 360 =
    // 360. Both edges of the column are reachable, with 842 giving the full width of 405.
    expectEvents(f.feed({mouseButton(true, 437, 720), mouseMotion(640, 360), mouseButton(false, 842, 0)}),
                 {{Kind::Down, {0, 0}}, {Kind::Move, {203, 360}}, {Kind::Up, {405, 720}}});
}

// A drag that starts in a dark bar beside the column is the same drag started on the column's edge:
// it moves by the same pixels, whether it stays in the bar, crosses into the column or ends there.
TEST(SdlInput, ADragStartedBesideTheColumnMovesLikeOneStartedOnItsEdge) {
    Fixture f;
    f.sdl.setSizes({1280, 720}, {1280, 720}, f.input, {437, 0}, {405, 720});
    // The x values given are window coordinates, the wanted ones are pixels in the column. A press
    // at 100 lies at 100 - 437 = -337 and is moved to 0, so 337 is added for the whole drag: 150
    // gives 50 and 200 gives 100. On the right, 1200 lies at 763 and is moved to 404, the last
    // pixel of the 405, so 1150 gives 354 and 1000 gives 204.
    struct Case {
        const char* what;
        int downX, moveX, upX;
        float wantDown, wantMove, wantUp;
    } cases[] = {
        {"left bar, staying in it", 100, 150, 200, 0, 50, 100},
        {"left bar, into the column", 300, 500, 700, 0, 200, 400},
        {"right bar, leftwards", 1200, 1150, 1000, 404, 354, 204},
        {"in the column: as it is", 500, 520, 540, 63, 83, 103},
    };
    for (const Case& c : cases) {
        std::vector<PointerEvent> got = f.feed({mouseButton(true, c.downX, 360), mouseMotion(c.moveX, 360), mouseButton(false, c.upX, 360)});
        SCOPED_TRACE(c.what);
        expectEvents(got, {{Kind::Down, {c.wantDown, 360}}, {Kind::Move, {c.wantMove, 360}}, {Kind::Up, {c.wantUp, 360}}});
    }
    // The shift ends with its drag: the next press in the column is where it is.
    expectEvents(f.feed({mouseButton(true, 600, 100)}), {{Kind::Down, {163, 620}}});
}

TEST(SdlInput, OnlyTheLeftButtonIsThePointer) {
    Fixture f;
    expectEvents(f.feed({mouseButton(true, 10, 10, SDL_BUTTON_RIGHT), mouseButton(false, 10, 10, SDL_BUTTON_RIGHT)}), {});
    EXPECT_FALSE(f.sdl.pointerHeld());
}

TEST(SdlInput, MouseEventsMadeFromTouchesAreNotCountedTwice) {
    Fixture f;
    // The mouse copies of a touch carry SDL_TOUCH_MOUSEID. Had they been counted, the motion to
    // 280 would add a Move at x 560, and there would be a second Down and Up.
    auto got = f.feed({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), mouseButton(true, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                       mouseMotion(280, 240, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP, 7, 0.5f, 0.25f),
                       mouseButton(false, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    expectEvents(got, {{Kind::Down, {540, 1440}}, {Kind::Up, {540, 1440}}});
}

TEST(SdlInput, TheFirstFingerSteersOthersAreIgnored) {
    Fixture f;
    // The second finger moves and lifts while the first is still down. Neither may show up, and
    // its lift must not end the first finger's drag.
    auto got = f.feed({finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.9f, 0.5f),
                       finger(SDL_FINGERMOTION, 2, 0.8f, 0.5f), finger(SDL_FINGERMOTION, 1, 0.2f, 0.5f),
                       finger(SDL_FINGERUP, 2, 0.8f, 0.5f), finger(SDL_FINGERUP, 1, 0.2f, 0.5f)});
    expectEvents(got, {{Kind::Down, {108, 960}}, {Kind::Move, {216, 960}}, {Kind::Up, {216, 960}}});
    // Once the first finger lifts, a new touch is the pointer again.
    expectEvents(f.feed({finger(SDL_FINGERDOWN, 2, 0.5f, 1.0f)}), {{Kind::Down, {540, 0}}});
}

TEST(SdlInput, TouchesMadeFromTheMouseAreIgnored) {
    Fixture f;
    expectEvents(f.feed({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}), {});
}

TEST(SdlInput, ReleaseLetsGoWhereThePointerWas) {
    Fixture f;
    f.feed({mouseButton(true, 100, 100), mouseMotion(200, 300)});
    EXPECT_TRUE(f.sdl.pointerHeld());
    // No button-up event came, so release() queues the Up itself at the last known position: (200,
    // 300) in points is (400, 1920 - 600) in pixels.
    f.sdl.release(f.input);
    expectEvents(f.feed({}), {{Kind::Up, {400, 1320}}});
    f.sdl.release(f.input);  // nothing held: nothing queued
    expectEvents(f.feed({}), {});
}

TEST(SdlInput, KeysOfTheGameAndTheBackKey) {
    struct Case {
        SDL_Keycode code;
        Key key;
    } cases[] = {{SDLK_SPACE, Key::Space}, {SDLK_e, Key::E}, {SDLK_b, Key::B}, {SDLK_s, Key::S},
                 {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}};
    for (const Case& c : cases) {
        // A new Fixture for each code, because Escape and the back key both end up as Key::Escape
        // and must not see each other's state.
        Fixture f;
        // The return value tells whether the key was one that the input uses; SDLK_q below gives
        // false.
        EXPECT_TRUE(f.sdl.handle(key(true, c.code), f.input));
        f.input.beginFrame();
        EXPECT_TRUE(f.input.keyDown(c.key)) << SDL_GetKeyName(c.code);
        f.input.endFrame();
        f.sdl.handle(key(true, c.code, true), f.input);  // auto-repeat is not a new press
        f.input.beginFrame();
        // keyDown() holds only for the frame of the press, while key() stays true until the
        // release.
        EXPECT_FALSE(f.input.keyDown(c.key));
        EXPECT_TRUE(f.input.key(c.key));
        f.input.endFrame();
        f.sdl.handle(key(false, c.code), f.input);
        f.input.beginFrame();
        EXPECT_TRUE(f.input.keyUp(c.key));
    }
    Fixture f;
    EXPECT_FALSE(f.sdl.handle(key(true, SDLK_q), f.input));
}

TEST(SdlInput, TypedTextIsQueued) {
    Fixture f;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "h\xC3\xA9");
    f.sdl.handle(e, f.input);
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "!");
    f.sdl.handle(e, f.input);
    f.sdl.handle(key(true, SDLK_BACKSPACE), f.input);
    // Repeats count for text, unlike for the game's keys above, so holding backspace deletes on.
    f.sdl.handle(key(true, SDLK_BACKSPACE, true), f.input);  // held: it repeats
    f.sdl.handle(key(false, SDLK_BACKSPACE), f.input);
    f.sdl.handle(key(true, SDLK_RETURN), f.input);
    f.input.beginFrame();
    // Everything came before one beginFrame() and is joined in order of arrival: the two texts,
    // one \b for the press and one for its repeat, then \n for return. The key-up adds nothing.
    EXPECT_EQ(f.input.textTyped(), "h\xC3\xA9!\b\b\n");
}
