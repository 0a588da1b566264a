/*
 * Steps a test world at 60 frames a second and checks what single tweens do to transforms, to
 * values behind getters and setters, and to their callbacks. Tweens are made by static calls and
 * driven from the world's frames, so one goes on running even when the returned pointer is
 * dropped; kill(), completion or the loss of the target ends it. A tween reads its start value at
 * its first update after any delay, not when it is made. Two small components make or await tweens
 * from inside game code, to test timing within a frame.
 */
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenSystem.h"
#include "support/TestWorld.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// eps is an absolute tolerance for each component; 0 asks for exact equality.
void expectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Makes a tween from its Update, as game code does, and notes when it completes.
struct Mover : engine::Component {
    float duration = 1;
    bool made = false;
    // -1 means not yet, so the test can tell a tween that never completed from one that finished
    // at time 0.
    double madeAt = -1, doneAt = -1;
    void Update() override {
        if (made) return;
        made = true;
        madeAt = engine::Time::time();
        Tween::move(transform(), Vec3(10, 0, 0), duration)->onComplete([this] { doneAt = engine::Time::time(); });
    }
};
}  // namespace

TEST(Tween, MovesToTheEndAndCompletesOnceOnTime) {
    TestWorld w;
    auto* g = w.make("Box");
    int completions = 0;
    auto t = Tween::move(g->transform(), Vec3(6, 0, 0), 1.0f)->setEase(Ease::Linear)->onComplete([&] { ++completions; });
    w.frames(30);
    EXPECT_NEAR(g->transform().position().x, 3, 1e-3);
    EXPECT_TRUE(t->isActive());
    w.frames(30);
    expectVec(g->transform().position(), Vec3(6, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t->isComplete());
    w.frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST(Tween, MadeDuringAFrameCompletesItsDurationAfterTheCall) {
    TestWorld w;
    auto* m = w.make("Mover")->addComponent<Mover>();
    m->duration = 0.5f;
    w.frames(40);
    ASSERT_GE(m->doneAt, 0);
    // The tolerance is far below one frame (0.0167 s), so counting the frame in which the tween
    // was made would fail here.
    EXPECT_NEAR(m->doneAt - m->madeAt, 0.5, 1e-4);
}

TEST(Tween, ZeroDurationLandsAtTheNextTweenUpdate) {
    TestWorld w;
    auto* g = w.make("Entry");
    Tween::moveLocalX(g->transform(), 300, 0);
    EXPECT_EQ(g->transform().localPosition().x, 0) << "nothing moves before the tween update";
    w.frames(1);
    EXPECT_EQ(g->transform().localPosition().x, 300);
}

TEST(Tween, TakesItsStartValueAtItsFirstUpdateAfterTheDelay) {
    TestWorld w;
    auto* g = w.make("Box");
    // The start value decides the result: at half way, 0 at creation would give 5, the 4 set
    // before the first frame 7, and the 6 set during the delay gives 8.
    Tween::moveLocalY(g->transform(), 10, 1.0f)->setEase(Ease::Linear)->setDelay(0.5f);
    g->transform().setLocalPosition(Vec3(0, 4, 0));
    w.frames(15);
    EXPECT_EQ(g->transform().localPosition().y, 4) << "untouched during its delay";
    g->transform().setLocalPosition(Vec3(0, 6, 0));
    w.frames(15 + 30);  // delay over, then half the run
    EXPECT_NEAR(g->transform().localPosition().y, 8, 0.05) << "runs from where the object was when it started";
}

TEST(Tween, EaseShapesTheWay) {
    TestWorld w;
    auto* a = w.make("A");
    auto* b = w.make("B");
    // Half way, InQuad gives 0.5 * 0.5 = 0.25, while the straight curve from (0, 0) to (1, 1)
    // gives 0.5.
    Tween::moveX(a->transform(), 1, 1)->setEase(Ease::InQuad);
    Tween::moveX(b->transform(), 1, 1)->setEase(engine::AnimationCurve::linear(0, 0, 1, 1));
    w.frames(30);
    EXPECT_NEAR(a->transform().position().x, 0.25f, 1e-3);
    EXPECT_NEAR(b->transform().position().x, 0.5f, 1e-3);
}

TEST(Tween, DefaultEaseIsOutQuad) {
    TestWorld w;
    auto* g = w.make("A");
    auto t = Tween::scale(g->transform(), 3, 1);
    EXPECT_EQ(t->ease(), Ease::OutQuad);
    w.frames(30);
    EXPECT_NEAR(g->transform().localScale().x, 1 + 2 * 0.75f, 1e-3);
}

TEST(Tween, RotatesTheShorterWay) {
    TestWorld w;
    auto* g = w.make("Turner");
    g->transform().setLocalEulerAngles(Vec3(0, 350, 0));
    Tween::rotateLocal(g->transform(), Vec3(0, 10, 0), 1)->setEase(Ease::Linear);
    w.frames(30);
    // From 350 to 10 through 0 is 20 degrees, so half way lies at 0, which may read as just above
    // 0 or just below 360. The long way would read 180.
    float yaw = g->transform().localEulerAngles().y;
    EXPECT_TRUE(yaw < 1 || yaw > 359) << "through 0, not 180: yaw " << yaw;
    w.frames(30);
    EXPECT_NEAR(g->transform().localEulerAngles().y, 10, 1e-2);
}

TEST(Tween, WorldRotationAndPositionUnderAParent) {
    TestWorld w;
    auto* parent = w.make("Parent");
    parent->transform().setPosition(Vec3(5, 0, 0));
    parent->transform().setEulerAngles(Vec3(0, 90, 0));
    auto* g = w.make("Child", parent);
    // Both goals are in world space. The parent is moved and turned, so setting them as local
    // values would leave the child at x = 5, facing the parent's way.
    Tween::move(g->transform(), Vec3(0, 0, 0), 0.5f);
    Tween::rotate(g->transform(), Vec3(0, 0, 0), 0.5f);
    w.frames(31);
    expectVec(g->transform().position(), Vec3(0, 0, 0));
    Vec3 f = g->transform().forward();
    expectVec(f, Vec3(0, 0, 1));
}

TEST(Tween, LoopsRestartYoyoAndEndless) {
    TestWorld w;
    auto* r = w.make("Restart");
    auto* y = w.make("Yoyo");
    auto* e = w.make("Endless");
    int restartDone = 0, endlessDone = 0;
    // Three loops of 0.5 s end at frame 90, and onComplete runs once after the last, not after
    // each.
    Tween::moveX(r->transform(), 1, 0.5f)->setEase(Ease::Linear)->setLoops(3)->onComplete([&] { ++restartDone; });
    Tween::moveX(y->transform(), 1, 0.5f)->setEase(Ease::Linear)->setLoops(2, engine::LoopType::Yoyo);
    auto endless = Tween::moveX(e->transform(), 1, 0.5f)->setLoops(-1)->onComplete([&] { ++endlessDone; });
    w.frames(45);  // 0.75 s: second loop, half way
    EXPECT_NEAR(r->transform().position().x, 0.5f, 1e-3);
    EXPECT_NEAR(y->transform().position().x, 0.5f, 1e-3) << "yoyo comes back";
    // Frame 60 tells the two loop types apart: both stood at 0.5 at frame 45, but the yoyo is back
    // at 0 and done, while the restarting one has a third loop left.
    w.frames(15);
    EXPECT_NEAR(y->transform().position().x, 0, 1e-3);
    EXPECT_EQ(restartDone, 0);
    w.frames(30);
    EXPECT_EQ(restartDone, 1);
    EXPECT_NEAR(r->transform().position().x, 1, 1e-3);
    w.frames(600);
    EXPECT_EQ(endlessDone, 0);
    EXPECT_TRUE(endless->isActive());
}

TEST(Tween, PunchScaleSwingsAndSettlesAtTheStart) {
    TestWorld w;
    auto* g = w.make("Button");
    g->transform().setLocalScale(Vec3(2));
    Tween::punchScale(g->transform(), Vec3(0.1f), 1.0f, 1, 1);
    float highest = 0, lowest = 10;
    for (int i = 0; i < 60; ++i) {
        w.frames(1);
        highest = std::max(highest, g->transform().localScale().x);
        lowest = std::min(lowest, g->transform().localScale().x);
    }
    EXPECT_NEAR(highest, 2.1f, 2e-3) << "the first swing reaches the whole punch";
    EXPECT_LT(lowest, 2.0f) << "elasticity 1 swings back past the start";
    EXPECT_GT(lowest, 1.9f);
    expectVec(g->transform().localScale(), Vec3(2));
}

TEST(Tween, PunchWithoutElasticityNeverGoesBelowTheStart) {
    TestWorld w;
    auto* g = w.make("Button");
    Tween::punchScale(g->transform(), Vec3(0.5f), 1.0f, 4, 0);
    for (int i = 0; i < 60; ++i) {
        w.frames(1);
        // Checked each frame because a dip could be short; 1e-5 allows for float rounding.
        EXPECT_GE(g->transform().localScale().x, 1 - 1e-5f);
    }
}

TEST(Tween, PunchAddsToOtherChangesAndIsTakenBackWhenKilled) {
    TestWorld w;
    auto* g = w.make("Button");
    auto punch = Tween::punchScale(g->transform(), Vec3(1), 1.0f, 1, 1);
    w.frames(10);
    g->transform().setLocalScale(g->transform().localScale() + Vec3(3));  // someone else grows it meanwhile
    w.frames(5);
    punch->kill();
    // The punch removes only its own share: 1 + 3 = 4. Writing back the scale seen at its start
    // would give 1 and wipe out the other change.
    expectVec(g->transform().localScale(), Vec3(4));
}

TEST(Tween, ShakeStaysWithinItsStrengthAndEndsAtTheStart) {
    TestWorld w;
    engine::Random::seed(7);
    auto* cam = w.make("Camera");
    cam->transform().setPosition(Vec3(1, 2, 3));
    Tween::shakePosition(cam->transform(), 1.0f, 0.2f, 20, 20, true);
    float furthest = 0, late = 0;
    for (int i = 0; i < 60; ++i) {
        w.frames(1);
        float d = glm::length(cam->transform().position() - Vec3(1, 2, 3));
        furthest = std::max(furthest, d);
        if (i > 50) late = std::max(late, d);
        // The strength limits each axis by itself, so the distance can reach 0.2 * sqrt(3), about
        // 0.346.
        EXPECT_LE(d, 0.2f * std::sqrt(3.0f) + 1e-4f);
    }
    EXPECT_GT(furthest, 0.05f);
    EXPECT_LT(late, furthest) << "fades out";
    expectVec(cam->transform().position(), Vec3(1, 2, 3));
}

TEST(Tween, ShakeRepeatsWithTheSameSeed) {
    auto run = [] {
        TestWorld w;
        engine::Random::seed(42);
        auto* cam = w.make("Camera");
        Tween::shakePosition(cam->transform(), 1.0f, 0.2f, 2, 20, true);
        // Stops a third of the way through, because at the end both runs would be back at the
        // start and equal whatever the seed.
        w.frames(20);
        return cam->transform().position();
    };
    Vec3 a = run(), b = run();
    expectVec(a, b, 0);
}

TEST(Tween, StopsQuietlyWhenItsTargetIsDestroyed) {
    TestWorld w;
    auto* g = w.make("Coin");
    bool completed = false;
    auto t = Tween::move(g->transform(), Vec3(5), 1)->onComplete([&] { completed = true; });
    auto seq = Tween::punchScale(g->transform(), Vec3(1), 1, 2, 1)->setLoops(-1);
    w.frames(10);
    engine::destroy(g);
    w.frames(120);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t->isActive());
    EXPECT_FALSE(seq->isActive());
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST(Tween, DestroyedInsideItsOwnCallback) {
    TestWorld w;
    auto* g = w.make("Coin");
    auto t = Tween::move(g->transform(), Vec3(5), 1);
    // The target goes away while the tween is still inside its own update. The callback must not
    // run again in the next two frames, as g then points to a destroyed object.
    t->onUpdate([&w, g] { w.world.destroyImmediate(g); });
    w.frames(3);
    EXPECT_FALSE(t->isActive());
}

TEST(Tween, KillAllOfATargetAndCompleteOnKill) {
    TestWorld w;
    auto* a = w.make("A");
    auto* b = w.make("B");
    int aDone = 0, bDone = 0;
    Tween::moveX(a->transform(), 5, 1)->onComplete([&] { ++aDone; });
    Tween::scale(a->transform(), 2, 1);
    auto bt = Tween::moveX(b->transform(), 5, 1)->onComplete([&] { ++bDone; });
    w.frames(10);
    // Counts a's move and scale but not b's move. Without the second argument the tweens are
    // dropped where they are and onComplete does not run.
    EXPECT_EQ(Tween::killAll(a), 2);
    w.frames(60);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(Tween::killAll(a), 0) << "nothing left to kill";

    auto c = Tween::moveX(a->transform(), 9, 1)->onComplete([&] { ++aDone; });
    w.frames(5);
    EXPECT_EQ(Tween::killAll(a->transform(), true), 1);
    EXPECT_EQ(a->transform().position().x, 9) << "complete on kill jumps to the end";
    EXPECT_EQ(aDone, 1);
}

TEST(Tween, SafeToMakeAndKillInsideCallbacks) {
    TestWorld w;
    auto* g = w.make("Chain");
    Tween::Ptr second;
    Tween::moveX(g->transform(), 1, 0.25f)->onComplete([&] {
        second = Tween::moveX(g->transform(), 2, 0.25f)->setEase(Ease::Linear);
    });
    auto suicidal = Tween::moveY(g->transform(), 1, 1);
    // Kills the running tween and the moveX beside it from inside a tween update. suicidal is
    // captured by reference, so the local has to live as long as the callback can run.
    suicidal->onUpdate([&] { suicidal->kill(); Tween::killAll(g); });
    w.frames(2);
    EXPECT_FALSE(suicidal->isActive());
    // The chain was killed by killAll before it completed: start it again.
    Tween::moveX(g->transform(), 1, 0.25f)->onComplete([&] {
        second = Tween::moveX(g->transform(), 2, 0.25f)->setEase(Ease::Linear);
    });
    // 15 frames finish the first move and make the second inside its callback; the 16 frames left
    // after that are enough for its own 0.25 s.
    w.frames(16);
    ASSERT_TRUE(second);
    w.frames(15);
    EXPECT_NEAR(g->transform().position().x, 2, 1e-3);
}

TEST(Tween, GameTimeFreezesWithTimeScaleButRealtimeRuns) {
    TestWorld w;
    auto* a = w.make("Game");
    auto* b = w.make("Real");
    Tween::moveX(a->transform(), 1, 1)->setEase(Ease::Linear);
    Tween::moveX(b->transform(), 1, 1)->setEase(Ease::Linear)->setRealtime();
    // Time scale 0 stops game time only. The real-time tween still gets 1/60 s a frame, reaching
    // 0.5 after 30.
    engine::Time::setTimeScale(0);
    w.frames(30);
    EXPECT_EQ(a->transform().position().x, 0);
    EXPECT_NEAR(b->transform().position().x, 0.5f, 1e-3);
    // A static setting, so it is put back for whatever runs next.
    engine::Time::setTimeScale(1);
}

TEST(Tween, PauseAndPlay) {
    TestWorld w;
    auto* g = w.make("G");
    auto t = Tween::moveX(g->transform(), 1, 1)->setEase(Ease::Linear);
    w.frames(15);
    t->pause();
    w.frames(30);
    EXPECT_NEAR(g->transform().position().x, 0.25f, 1e-3);
    EXPECT_FALSE(t->isPlaying());
    // Goes on from 0.25: 15 frames before the pause and 15 after make 0.5 s. The 30 paused frames
    // do not count.
    t->play();
    w.frames(15);
    EXPECT_NEAR(g->transform().position().x, 0.5f, 1e-3);
}

TEST(Tween, GetterSetterValuesAndFade) {
    TestWorld w;
    auto* owner = w.make("Camera");
    float fov = 60;
    engine::Color color(1, 0.5f, 0.25f, 1);
    engine::Vec2 anchor(0, -1);
    Tween::fieldOfView(owner, [&] { return fov; }, [&](float v) { fov = v; }, 40, 1)->setEase(Ease::OutExpo);
    // The fade has to read the colour anew as it runs and change alpha alone, or it would write
    // back the old red.
    Tween::fade(owner, [&] { return color; }, [&](engine::Color c) { color = c; }, 0, 1)->setEase(Ease::Linear);
    Tween::anchorPosY(owner, [&] { return anchor; }, [&](engine::Vec2 v) { anchor = v; }, 0, 1)->setEase(Ease::Linear);
    w.frames(30);
    color.r = 0.2f;  // someone changes the colour meanwhile; the fade keeps it
    w.frames(30);
    EXPECT_NEAR(fov, 40, 1e-3);
    EXPECT_NEAR(color.a, 0, 1e-4);
    EXPECT_NEAR(color.r, 0.2f, 1e-6);
    EXPECT_NEAR(anchor.y, 0, 1e-4);
}

TEST(Tween, GetterSetterTweenStopsWithItsOwner) {
    TestWorld w;
    auto* owner = w.make("Text");
    float value = 0;
    Tween::to<float>(owner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)->setEase(Ease::Linear);
    w.frames(30);
    engine::destroy(owner);
    w.frames(30);
    // Destroyed at 0.5 s; 0.02 leaves room for one more step of 1/60.
    EXPECT_NEAR(value, 0.5f, 0.02f);
}

TEST(Tween, DelayCompletes) {
    TestWorld w;
    bool fired = false;
    Tween::delay(0.5f)->onComplete([&] { fired = true; });
    // 0.5 s is frame 30. The checks stand at 29 and 31, so rounding in the summed frame times
    // cannot tip the result.
    w.frames(29);
    EXPECT_FALSE(fired);
    w.frames(2);
    EXPECT_TRUE(fired);
}

namespace {
struct Waiter : engine::Component {
    // Has to be set before the routine runs, as run() uses it without a check.
    Tween::Ptr tween;
    bool resumed = false;
    long long resumedFrame = 0;
    engine::Routine run() {
        co_await tween->waitForCompletion();
        resumed = true;
        resumedFrame = engine::Time::frameCount();
    }
};
}  // namespace

TEST(Tween, RoutineWaitsForCompletionOrKill) {
    TestWorld w;
    auto* g = w.make("Camera");
    auto* waiter = g->addComponent<Waiter>();
    waiter->tween = Tween::moveX(g->transform(), 1, 0.5f);
    waiter->startRoutine(waiter->run());
    w.frames(29);
    EXPECT_FALSE(waiter->resumed);
    w.frames(2);  // completes in frame 30's tween phase; the routine goes on at the next frame
    EXPECT_TRUE(waiter->resumed);
    EXPECT_EQ(waiter->resumedFrame, 31);

    auto* other = w.make("Other")->addComponent<Waiter>();
    // Ten seconds long, so within these four frames only the kill can release the waiter.
    other->tween = Tween::moveX(g->transform(), 5, 10);
    other->startRoutine(other->run());
    w.frames(2);
    other->tween->kill();
    w.frames(2);
    EXPECT_TRUE(other->resumed) << "a killed tween no longer holds its waiters";
}
