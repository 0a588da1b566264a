/*
 * Drives a ToggleSlider with queued pointer events and checks its state, knob position, colours
 * and reports. Each test builds a fresh Switch, which lays out the control on a canvas and
 * collects each reported value in a list. Input is queued first and takes effect when a frame
 * runs, so every pointer step is followed by one. The knob rests at 100 when on and at -100 when
 * off, half the track's width of 200 from its centre.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/menus/ToggleSlider.h"
#include "game/menus/ToggleSliderHandle.h"
#include "support/TestWorld.h"

using game::ToggleSlider;

namespace {

// An overlay canvas of 1080x1920 with one switch in its middle: a 200-wide track, a knob, labels.
struct Switch {
    // Declared first so that it is destroyed last: the pointers below refer to objects living in
    // this world.
    TestWorld t;
    ToggleSlider* s;
    engine::Image* knob;
    engine::Text* on;
    engine::Text* off;
    std::vector<bool> reported;

    explicit Switch(bool defaultIsOn = true, float animSpeed = 0.2f, bool follows = true) {
        auto* canvas = t.make("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto* g = t.make("Switch", canvas);
        // Kept inactive while the parts are attached and the fields filled in; activating it
        // further down lets the slider start with its handle, track, colours and default state
        // already set.
        g->setActive(false);
        engine::RectTransform::of(*g).setSizeDelta({200, 80});
        g->addComponent<engine::Image>();
        auto* track = t.make("Track", g);
        engine::RectTransform::of(*track).setSizeDelta({200, 80});
        auto* k = t.make("Knob", track);
        engine::RectTransform::of(*k).setSizeDelta({80, 80});
        knob = k->addComponent<engine::Image>();
        k->addComponent<game::ToggleSliderHandle>();
        on = t.make("On", g)->addComponent<engine::Text>();
        off = t.make("Off", g)->addComponent<engine::Text>();
        s = g->addComponent<ToggleSlider>();
        s->defaultIsOn = defaultIsOn;
        s->handle = &engine::RectTransform::of(*k);
        s->handleSlideArea = &engine::RectTransform::of(*track);
        s->handleAnimSpeed = animSpeed;
        s->handleFollowsMouse = follows;
        s->handleColorGraphic = knob;
        s->handleOnColor = engine::Color(0, 1, 0, 1);
        s->handleOffColor = engine::Color(1, 0, 0, 1);
        s->onText = on;
        s->offText = off;
        g->setActive(true);
        t.frames(1);
        // Attached after the first frame, so the list holds only what happens after set-up. The
        // callback captures this, so a Switch must stay where it was built.
        s->OnValueChanged = [this](bool v) { reported.push_back(v); };
    }
    float knobX() const { return s->handle->anchoredPosition().x; }
    // Screen pixels of a point x units right of the track's centre (the canvas's middle).
    engine::Vec2 at(float x) const { return {540 + x, 960}; }
    void tap(float x) {
        t.world.input.queuePointer(engine::PointerEvent::Kind::Down, at(x));
        t.frames(1);
        t.world.input.queuePointer(engine::PointerEvent::Kind::Up, at(x));
        t.frames(1);
    }
    void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }
};

}  // namespace

TEST(ToggleSlider, StartsInItsDefaultStateWithoutASlide) {
    for (bool state : {true, false}) {
        Switch w(state);
        EXPECT_EQ(w.s->IsOn, state);
        // The constructor has run a single frame, too short for a 0.2 s slide, so the knob must
        // have been placed directly.
        EXPECT_FLOAT_EQ(w.knobX(), state ? 100 : -100);
        EXPECT_FLOAT_EQ(w.on->color.a, state ? 1 : 0);
        EXPECT_FLOAT_EQ(w.off->color.a, state ? 0 : 1);
        EXPECT_FLOAT_EQ(w.knob->color.g, state ? 1 : 0);
    }
}

TEST(ToggleSlider, TapsOnEachHalfSwitchWithASlide) {
    struct Case {
        bool start;
        float tapX;
        bool after;
        std::vector<bool> reported;
    } cases[] = {
        {false, 60, true, {true}},    // right half of a switch that is off
        {true, -60, false, {false}},  // left half of a switch that is on
        {true, 60, true, {}},         // right half of one that is on: nothing
        {false, -60, false, {}},      // left half of one that is off: nothing
        {true, 0, false, {false}},    // the middle counts as the left
        {false, 99, true, {true}},    // the right edge
    };
    for (const Case& c : cases) {
        // Following is off, so the press itself doesn't move the knob and only the tapped half
        // decides.
        Switch w(c.start, 0.2f, false);
        w.tap(c.tapX);
        EXPECT_EQ(w.s->IsOn, c.after) << c.start << " " << c.tapX;
        EXPECT_EQ(w.reported, c.reported) << c.start << " " << c.tapX;
        if (c.start != c.after) {
            EXPECT_TRUE(w.s->isHandleAnimating);
            // Three frames are 0.05 s, well inside the slide. The knob passes 0 on its way across,
            // so waiting for the middle of the slide could fail the first check below.
            w.t.frames(3);
            float mid = w.knobX();
            EXPECT_GT(std::abs(mid), 0.0f);
            EXPECT_LT(std::abs(mid), 100.0f) << "the knob slides";
            // Longer than the slide, so the knob has to be exactly at its end afterwards.
            w.seconds(0.3);
            EXPECT_FALSE(w.s->isHandleAnimating);
        }
        EXPECT_FLOAT_EQ(w.knobX(), c.after ? 100 : -100);
        EXPECT_FLOAT_EQ(w.on->color.a, c.after ? 1 : 0);
        EXPECT_FLOAT_EQ(w.off->color.a, c.after ? 0 : 1);
    }
}

TEST(ToggleSlider, SetToggleReportsEvenTheSameStateAndJumpsWithoutASlideSpeed) {
    Switch w(true, 0);
    // Unlike a tap on the side already chosen, this call reports true although the switch was on.
    w.s->SetToggle(true, true);
    EXPECT_EQ(w.reported, std::vector<bool>{true});
    w.s->SetToggle(false, true);
    // No frame has run since the call, so position, colour and report must all be updated inside
    // SetToggle.
    EXPECT_FALSE(w.s->isHandleAnimating);
    EXPECT_FLOAT_EQ(w.knobX(), -100) << "handleAnimSpeed 0 jumps at once";
    EXPECT_FLOAT_EQ(w.knob->color.r, 1);
    EXPECT_EQ(w.reported, (std::vector<bool>{true, false}));
}

TEST(ToggleSlider, TheKnobFollowsADragAndTheSideOfReleaseDecides) {
    Switch w(false);
    auto& input = w.t.world.input;
    input.queuePointer(engine::PointerEvent::Kind::Down, w.at(-30));  // on the track, beside the knob
    w.t.frames(1);
    // With following on, pressing the track brings the knob to the finger before any move.
    EXPECT_FLOAT_EQ(w.knobX(), -30);
    input.queuePointer(engine::PointerEvent::Kind::Move, w.at(-20));
    w.t.frames(1);
    input.queuePointer(engine::PointerEvent::Kind::Move, w.at(300));
    w.t.frames(1);
    EXPECT_FLOAT_EQ(w.knobX(), 100) << "held to the track's end";
    input.queuePointer(engine::PointerEvent::Kind::Move, w.at(40));
    w.t.frames(1);
    EXPECT_TRUE(w.s->isHandleMoving);
    EXPECT_FLOAT_EQ(w.knobX(), 40);
    EXPECT_NEAR(w.on->color.a, 0.7f, 1e-4) << "painted from the knob: (40 + 100) / 200";
    // Dragging past the centre changes only the look; the state waits for the release.
    EXPECT_FALSE(w.s->IsOn);
    input.queuePointer(engine::PointerEvent::Kind::Up, w.at(40));
    w.t.frames(1);
    EXPECT_FALSE(w.s->isHandleMoving);
    // 40 lies right of the centre, so the release turns the switch on and the knob slides the
    // remaining 60 units.
    EXPECT_TRUE(w.s->IsOn);
    w.seconds(0.3);
    EXPECT_FLOAT_EQ(w.knobX(), 100);

    // Released on the side it already is: nothing changes and the knob stays where it was let go.
    input.queuePointer(engine::PointerEvent::Kind::Down, w.at(30));
    w.t.frames(1);
    input.queuePointer(engine::PointerEvent::Kind::Move, w.at(15));
    w.t.frames(1);
    input.queuePointer(engine::PointerEvent::Kind::Up, w.at(15));
    w.t.frames(1);
    EXPECT_TRUE(w.s->IsOn);
    EXPECT_FLOAT_EQ(w.knobX(), 15);
    // The list still has its single entry from the first drag: the second ended at 15, on the side
    // that was already on, and reported nothing.
    EXPECT_EQ(w.reported, std::vector<bool>{true});
}
