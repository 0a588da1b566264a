/*
 * Tests how routines wait and end when the world is stepped frame by frame. Routines on a host
 * component append a word to its log after each wait, and the tests compare that log after a known
 * number of frames. A frame is 1/60 s of real time, so waits given in seconds turn into exact
 * frame counts; game time is scaled on top of that.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;

namespace {
struct Host : Component {
    std::vector<std::string> log;
    Routine timed() {
        log.push_back("begin");
        co_await WaitForSeconds(0.5f);
        log.push_back("game");
    }
    Routine realtime() {
        co_await WaitForSecondsRealtime(0.5f);
        log.push_back("real");
    }
    Routine frames() {
        log.push_back("f0");
        co_await NextFrame();
        log.push_back("f1");
        co_await WaitForEndOfFrame();
        log.push_back("eof");
    }
    Routine inner() {
        co_await WaitForSeconds(0.1f);
        log.push_back("inner");
    }
    Routine outer() {
        co_await inner();
        log.push_back("outer");
    }
    bool flag = false;
    Routine waiting() {
        // The closure captures only a plain pointer, so it may be written inline in the co_await.
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag");
    }
};
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }
}  // namespace

TEST(Routines, FirstStepRunsAtOnceAndWaitsUseGameTime) {
    TestWorld t;
    auto* h = t.make("H")->addComponent<Host>();
    h->startRoutine(h->timed());
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
    // 29 frames are 0.483 s, just short of the 0.5 s wait; the 30th completes it.
    t.frames(29);
    EXPECT_FALSE(has(h->log, "game"));
    t.frames(1);
    EXPECT_TRUE(has(h->log, "game"));
}

TEST(Routines, TimeScaleZeroFreezesGameWaitsButNotRealTime) {
    TestWorld t;
    auto* h = t.make("H")->addComponent<Host>();
    Time::setTimeScale(0);
    h->startRoutine(h->timed());
    h->startRoutine(h->realtime());
    // One second of real time passes but no game time, so only the realtime wait can end.
    t.frames(60);
    EXPECT_TRUE(has(h->log, "real"));
    EXPECT_FALSE(has(h->log, "game"));
    Time::setTimeScale(1);
    // The game wait still needs its full 0.5 s, which is 30 frames; one is spare.
    t.frames(31);
    EXPECT_TRUE(has(h->log, "game"));
}

TEST(Routines, FramesEndOfFrameNestedAndConditions) {
    TestWorld t;
    auto* h = t.make("H")->addComponent<Host>();
    h->startRoutine(h->frames());
    EXPECT_EQ(h->log, (std::vector<std::string>{"f0"}));
    // A single frame covers both waits: NextFrame resumes within it, and the end-of-frame wait
    // then ends in that same frame.
    t.frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"f0", "f1", "eof"}));

    h->log.clear();
    RoutineHandle outer = h->startRoutine(h->outer());
    EXPECT_TRUE(outer.running());
    // 0.1 s is six frames, with one spare. The outer routine continues only after the inner one
    // has finished, hence the order in the log.
    t.frames(7);
    EXPECT_EQ(h->log, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_FALSE(outer.running());

    h->log.clear();
    h->startRoutine(h->waiting());
    t.frames(3);
    EXPECT_TRUE(h->log.empty());
    h->flag = true;
    t.frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"flag"}));
}

TEST(Routines, EndWithTheirHostAndNeverResumeOnADeadHost) {
    TestWorld t;
    GameObject* g = t.make("H");
    auto* h = g->addComponent<Host>();
    RoutineHandle r = h->startRoutine(h->timed());
    g->setActive(false);
    // 40 frames are 0.67 s, longer than the wait, so a routine that had survived would have logged
    // "game".
    t.frames(40);
    g->setActive(true);
    t.frames(40);
    EXPECT_FALSE(has(h->log, "game"));  // deactivation ended it; reactivation does not revive it
    EXPECT_FALSE(r.running());

    GameObject* g2 = t.make("H2");
    auto* h2 = g2->addComponent<Host>();
    RoutineHandle r2 = h2->startRoutine(h2->timed());
    t.world.destroy(g2);
    t.frames(40);
    EXPECT_FALSE(r2.running());
    // The world must also have dropped its routines, not merely report them as stopped through the
    // handle.
    EXPECT_EQ(t.world.runningRoutines(), 0u);
}

TEST(Routines, StopAndRefuseOnInactiveHost) {
    TestWorld t;
    GameObject* g = t.make("H");
    auto* h = g->addComponent<Host>();
    RoutineHandle r = h->startRoutine(h->timed());
    h->stopRoutine(r);
    t.frames(40);
    EXPECT_FALSE(has(h->log, "game"));
    g->setActive(false);
    RoutineHandle refused = h->startRoutine(h->timed());
    EXPECT_FALSE(refused.running());
    EXPECT_TRUE(h->log.size() == 1);  // the refused routine did not even begin
}

TEST(Routines, HeadlessRealTimeAdvancesByFrames) {
    TestWorld t;
    // At half scale, 60 frames give 1 s of real time but 0.5 s of game time; the frame count is
    // not scaled.
    Time::setTimeScale(0.5f);
    t.frames(60);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_NEAR(Time::time(), 0.5, 1e-6);
    EXPECT_EQ(Time::frameCount(), 60);
}
