/*
 * Runs sequences of tweens in a small test world and checks when their children move, finish or
 * are refused. The tests share a shape: make objects, build the sequence, step the world with
 * frames(), then read transforms, counters or logs. A frame is 1/60 s, so expected values come
 * from turning frame counts into times on the sequence's timeline. Building has to be finished
 * before the first frame, because a started sequence takes no more tweens.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Sequence.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::Vec3;

TEST(Sequence, AppendedTweensPlayOneAfterAnother) {
    TestWorld w;
    std::vector<engine::GameObject*> entries = {w.make("A"), w.make("B"), w.make("C")};
    for (auto* e : entries) e->transform().setLocalPosition(Vec3(300, 0, 0));
    auto s = Sequence::create();
    // OutBack runs past its goal and returns, so near the end x is slightly negative. That is why
    // the check before the last frame takes the absolute value.
    for (auto* e : entries) s->append(Tween::moveLocalX(e->transform(), 0, 0.3f)->setEase(Ease::OutBack));
    w.frames(18);  // 0.3 s: the first is in
    EXPECT_NEAR(entries[0]->transform().localPosition().x, 0, 1e-3);
    EXPECT_EQ(entries[1]->transform().localPosition().x, 300) << "the second waits its turn";
    w.frames(35);
    EXPECT_GT(std::abs(entries[2]->transform().localPosition().x), 0.5f) << "not yet in at 0.883 s";
    w.frames(1);  // 0.9 s
    EXPECT_NEAR(entries[2]->transform().localPosition().x, 0, 1e-3);
    EXPECT_TRUE(s->isComplete());
}

TEST(Sequence, JoinInsertIntervalsAndCallbacksKeepTheirPlaces) {
    TestWorld w;
    auto* g = w.make("G");
    std::vector<std::string> log;
    auto note = [&](const char* what) { return [&log, what] { log.push_back(what); }; };
    auto s = Sequence::create();
    // Timeline: move fills 0 to 0.5 s, scale joins it at 0 and ends at 0.25, the interval reaches
    // 0.75 and the callback sits there. The insert at 0.1 takes an absolute time and leaves the
    // end where it was, so the duration stays 0.5 + 0.25.
    s->append(Tween::moveX(g->transform(), 1, 0.5f)->onComplete(note("move")))
        ->join(Tween::scale(g->transform(), 2, 0.25f)->onComplete(note("scale")))
        ->appendInterval(0.25f)
        ->appendCallback(note("callback"))
        ->insert(0.1f, Tween::delay(0)->onComplete(note("inserted")))
        ->onComplete(note("sequence"));
    EXPECT_NEAR(s->duration(), 0.75f, 1e-6);
    w.frames(60);
    std::vector<std::string> expected = {"inserted", "scale", "move", "callback", "sequence"};
    EXPECT_EQ(log, expected);
    EXPECT_NEAR(g->transform().localScale().x, 2, 1e-4);
}

TEST(Sequence, EndlessPulseRestartsFromTheSameScale) {
    TestWorld w;
    auto* ring = w.make("Ring");
    int loops = 0;
    auto s = Sequence::create();
    s->append(Tween::scale(ring->transform(), 1.2f, 0.5f)->setEase(Ease::Linear))
        ->append(Tween::scale(ring->transform(), 1.0f, 0.5f)->setEase(Ease::Linear))
        ->appendCallback([&] { ++loops; })
        ->setLoops(-1);
    w.frames(30);
    EXPECT_NEAR(ring->transform().localScale().x, 1.2f, 1e-3);
    w.frames(30);
    EXPECT_NEAR(ring->transform().localScale().x, 1.0f, 1e-3);
    // A quarter of the way into the second loop: half way from 1.0 to 1.2 gives 1.1 only if the
    // loop began again from 1.0.
    w.frames(15);
    EXPECT_NEAR(ring->transform().localScale().x, 1.1f, 1e-3);
    // 75 + 165 = 240 frames is 4 s, exactly four loops of 1 s, so the callback at the end of the
    // loop has run four times.
    w.frames(45 + 120);
    EXPECT_EQ(loops, 4) << "the callback comes once a loop";
    EXPECT_NEAR(ring->transform().localScale().x, 1.0f, 1e-3);
    s->kill();
    EXPECT_FALSE(s->isActive());
}

TEST(Sequence, YoyoPlaysItBackwards) {
    TestWorld w;
    auto* g = w.make("G");
    auto s = Sequence::create();
    s->append(Tween::moveX(g->transform(), 1, 0.5f)->setEase(Ease::Linear))
        ->append(Tween::moveY(g->transform(), 1, 0.5f)->setEase(Ease::Linear))
        ->setLoops(2, engine::LoopType::Yoyo);
    w.frames(60);
    EXPECT_NEAR(g->transform().position().x, 1, 1e-3);
    EXPECT_NEAR(g->transform().position().y, 1, 1e-3);
    w.frames(30);  // back through the second tween first
    EXPECT_NEAR(g->transform().position().x, 1, 1e-3);
    EXPECT_NEAR(g->transform().position().y, 0, 1e-3);
    w.frames(30);
    EXPECT_NEAR(g->transform().position().x, 0, 1e-3);
    EXPECT_TRUE(s->isComplete());
}

TEST(Sequence, EndlessPunchHighlightIsTakenBackWhenItsButtonsTweensAreKilled) {
    TestWorld w;
    auto* button = w.make("NextLevel");
    auto s = Sequence::create();
    s->append(Tween::punchScale(button->transform(), Vec3(0.1f), 1, 1, 1))->setLoops(-1);
    w.frames(100);
    // The count is 1 for the punch alone, found through its target although the sequence owns it.
    EXPECT_EQ(Tween::killAll(button), 1);
    w.frames(1);
    EXPECT_NEAR(button->transform().localScale().x, 1, 1e-5);
    EXPECT_EQ(Tween::activeCount(), 0) << "a sequence whose only target is killed stops";
}

TEST(Sequence, OtherTargetsGoOnWhenOneIsDestroyed) {
    TestWorld w;
    auto* a = w.make("A");
    auto* b = w.make("B");
    auto s = Sequence::create();
    s->append(Tween::moveX(a->transform(), 1, 0.5f))->append(Tween::moveX(b->transform(), 1, 0.5f));
    w.frames(10);
    engine::destroy(a);
    // 70 frames in all exceed the full 1 s timeline, so b arrives in time even if a's half second
    // is still waited out.
    w.frames(60);
    EXPECT_NEAR(b->transform().position().x, 1, 1e-4);
    EXPECT_TRUE(s->isComplete());

    auto* c = w.make("C");
    auto gone = Sequence::create();
    // This one would last 5.5 s, yet only 4 frames run, so being inactive can only come from
    // losing its target.
    gone->append(Tween::moveX(c->transform(), 1, 0.5f))->appendInterval(5);
    w.frames(2);
    engine::destroy(c);
    w.frames(2);
    EXPECT_FALSE(gone->isActive()) << "every target gone: the sequence stops without waiting out its intervals";
}

TEST(Sequence, RefusesTweensOnceStartedOrOwned) {
    TestWorld w;
    LogCapture logs;
    auto* g = w.make("G");
    auto playing = Tween::moveX(g->transform(), 1, 1);
    w.frames(1);
    auto s = Sequence::create();
    s->append(playing);
    EXPECT_EQ(s->childCount(), 0u);
    auto owned = Tween::moveY(g->transform(), 1, 1);
    s->append(owned);
    // The second refusal: owned already belongs to s. Together with the playing tween above it
    // makes the two equal log lines counted below.
    Sequence::create()->append(owned);
    w.frames(1);
    s->append(Tween::moveZ(g->transform(), 1, 1));
    EXPECT_EQ(s->childCount(), 1u);
    EXPECT_EQ(logs.count("[Tween] A tween already playing or in a sequence cannot join another sequence"), 2);
    EXPECT_TRUE(logs.has("[Tween] A sequence cannot take tweens once it has started"));
}

TEST(Sequence, NestedSequences) {
    TestWorld w;
    auto* g = w.make("G");
    auto inner = Sequence::create();
    inner->append(Tween::moveX(g->transform(), 1, 0.25f)->setEase(Ease::Linear))
        ->append(Tween::moveX(g->transform(), 0, 0.25f)->setEase(Ease::Linear));
    auto outer = Sequence::create();
    // The inner sequence counts as one child of 0.25 + 0.25 s, so moveY starts at 0.5 s and the
    // outer one ends at 1 s, frame 60.
    outer->append(inner)->append(Tween::moveY(g->transform(), 2, 0.5f)->setEase(Ease::Linear));
    w.frames(15);
    EXPECT_NEAR(g->transform().position().x, 1, 1e-3);
    w.frames(45);
    EXPECT_NEAR(g->transform().position().x, 0, 1e-3);
    EXPECT_NEAR(g->transform().position().y, 2, 1e-3);
    EXPECT_TRUE(outer->isComplete());
}
