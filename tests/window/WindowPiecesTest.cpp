// Window size option, frame pacing and the --stats summary.
#include <gtest/gtest.h>

#include <thread>

#include "engine/window/FramePacer.h"
#include "engine/window/FrameStats.h"
#include "engine/window/Window.h"

// Only two plain numbers from 1 to 16384 with one x of either case between them are accepted;
// signs, leading spaces and trailing text are refused.
TEST(WindowSettings, ParsesSizes) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {{"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"1x1", true, 1, 1},
                 {"16384x16384", true, 16384, 16384}, {"0x960", false, 0, 0}, {"540x", false, 0, 0},
                 {"x960", false, 0, 0}, {"540*960", false, 0, 0}, {"540x960x2", false, 0, 0},
                 {"-5x10", false, 0, 0}, {"16385x10", false, 0, 0}, {" 540x960", false, 0, 0}, {"", false, 0, 0}};
    for (const Case& c : cases) {
        engine::WindowSettings s;
        EXPECT_EQ(s.parseSize(c.text), c.ok) << c.text;
        // Settings are new for each case, so a refused text must leave the 540x960 defaults
        // untouched.
        EXPECT_EQ(s.width, c.ok ? c.w : 540) << c.text;
        EXPECT_EQ(s.height, c.ok ? c.h : 960) << c.text;
    }
}

// Pacing by sleep is expected without vsync or when the refresh is clearly above the target: 61 Hz
// for 60 is close enough, 75 Hz for a target of -1 is not.
TEST(FramePacer, SleepsOnlyWhereVsyncDoesNotHoldTheRate) {
    struct Case {
        bool vsync;
        int refresh, target;
        bool sleeps;
    } cases[] = {{false, 60, 60, true}, {true, 60, 60, false}, {true, 0, 60, false}, {true, 144, 60, true},
                 {true, 120, 60, true}, {true, 60, 30, true}, {true, 61, 60, false}, {true, 75, -1, true}};
    for (const Case& c : cases) {
        engine::FramePacer p;
        p.configure(c.vsync, c.refresh);
        EXPECT_EQ(p.sleeps(c.target), c.sleeps) << c.vsync << " " << c.refresh << " " << c.target;
    }
}

TEST(FramePacer, MeasuresFramesAndStartsOverAfterResume) {
    engine::FramePacer p;
    p.configure(true, 60);
    EXPECT_FLOAT_EQ(p.beginFrame(60), 1.0f / 60.0f);  // nothing measured yet
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(p.beginFrame(60), 0.03f);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Without this call the next frame would report the 30 ms pause instead of the nominal 1/30 s.
    p.resume();
    EXPECT_FLOAT_EQ(p.beginFrame(30), 1.0f / 30.0f);
}

TEST(FramePacer, WithoutVsyncAFrameLastsAtLeastThePeriod) {
    engine::FramePacer p;
    p.configure(false, 0);
    p.beginFrame(50);
    // Waits out the rest of the 20 ms period (1/50 s), which the next beginFrame then measures.
    p.endFrame(50);
    EXPECT_GE(p.beginFrame(50), 0.02f);
}

TEST(FrameStats, Summary) {
    engine::FrameStats s;
    s.add(2.0, 1.0, 40, 1000);
    s.add(4.0, 2.0, 60, 1200);
    EXPECT_EQ(s.frames(), 2);
    EXPECT_DOUBLE_EQ(s.averageCpuMs(), 3.0);
    EXPECT_EQ(s.maxDrawCalls(), 60);
    // The averages are (2+4)/2 = 3.00, (1+2)/2 = 1.50 and (40+60)/2 = 50.0, while the triangle
    // count is the second frame's 1200, not a mean.
    EXPECT_EQ(s.summary("stats"), "stats: 2 frames, cpu 3.00 ms avg (4.00 max, drawing 1.50), 50.0 draw calls avg (60 max), 1200 triangles");
    s.reset();
    EXPECT_EQ(s.frames(), 0);
}
