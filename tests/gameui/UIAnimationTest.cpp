/*
 * Plays animations on a single 200 by 100 box and compares the animated property with
 * hand-computed values after a number of 0.1 s frames. A factory call gives the element's
 * animation component for that property, the test adjusts its fields, Play starts it, and the
 * frames move it on. Further tests cover delays, loops, reuse and removal of the component,
 * missing parts and a stopped clock. The last one runs the shake, pulse and twist effects to their
 * end.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/ui/animation/UIAnimation.h"
#include "game/ui/animation/UIElementBase.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using game::UIAnimation;

namespace {

struct AnimWorld {
    TestWorld t;
    engine::GameObject* canvas;
    engine::GameObject* element;
    engine::RectTransform* rect;
    AnimWorld() {
        canvas = t.make("Canvas");
        canvas->addComponent<engine::Canvas>();
        element = t.make("Box", canvas);
        rect = &engine::RectTransform::of(*element);
        rect->setSizeDelta({200, 100});
    }
    // Frames of 0.1 s, so durations read as frame counts.
    void steps(int n) { t.frames(n, 0.1); }
};

}  // namespace

TEST(UIAnimation, EasingStyles) {
    AnimWorld w;
    // The four-argument form takes start, end and duration; the three-argument form used further
    // down starts from the current value.
    auto* a = UIAnimation::PositionX(*w.rect, 0, 1, 1);
    a->animationCurve = engine::AnimationCurve::linear(0, 0, 1, 2);
    // The eased styles are cubic: at 0.5, easing in gives 0.5^3 = 0.125 and easing out 1 - 0.5^3 =
    // 0.875. The custom curve rises to 2, so 0.75 gives 1.5.
    struct Case { UIAnimation::Style style; float t; float expected; } cases[] = {
        {UIAnimation::Style::Linear, 0.5f, 0.5f},  {UIAnimation::Style::EaseIn, 0.5f, 0.125f},
        {UIAnimation::Style::EaseOut, 0.5f, 0.875f}, {UIAnimation::Style::EaseIn, 1, 1},
        {UIAnimation::Style::EaseOut, 0, 0},        {UIAnimation::Style::Custom, 0.75f, 1.5f},
    };
    for (auto& c : cases) {
        a->style = c.style;
        EXPECT_NEAR(a->Ease(c.t), c.expected, 1e-5f) << "style " << static_cast<int>(c.style) << " at " << c.t;
    }
}

TEST(UIAnimation, RunsOverItsDurationThenCallsBackAndRemovesItself) {
    AnimWorld w;
    auto* a = UIAnimation::PositionY(*w.rect, 10, 50, 1.0f);
    int finished = 0;
    a->OnAnimationFinished([&](engine::GameObject& g) {
        EXPECT_EQ(&g, w.element);
        ++finished;
    });
    a->Play();
    EXPECT_TRUE(a->IsPlaying());
    w.steps(5);
    // Half of the way from 10 to 50.
    EXPECT_NEAR(w.rect->anchoredPosition().y, 30, 1e-3f);
    EXPECT_EQ(w.rect->anchoredPosition().x, 0);
    w.steps(5);
    EXPECT_NEAR(w.rect->anchoredPosition().y, 50, 1e-4f);
    EXPECT_EQ(finished, 1);
    // The callback comes on the last animated frame, and the component is gone one frame later, so
    // a kept pointer to it must not be used from then on.
    w.steps(1);
    EXPECT_EQ(UIAnimation::GetAnimation(*w.element, UIAnimation::Type::PositionY), nullptr);
}

TEST(UIAnimation, ZeroDurationWritesTheEndValueOnTheFirstFrame) {
    AnimWorld w;
    auto* a = UIAnimation::Width(*w.rect, 320, 0);
    int finished = 0;
    a->OnAnimationFinished([&](engine::GameObject&) { ++finished; });
    a->Play();
    w.steps(1);
    EXPECT_FLOAT_EQ(w.rect->sizeDelta().x, 320);
    // Animating the width leaves the height of the box alone.
    EXPECT_FLOAT_EQ(w.rect->sizeDelta().y, 100);
    EXPECT_EQ(finished, 1);
}

TEST(UIAnimation, StartDelayShowsTheStartValueAtOnceAndStopDoesNotCancelIt) {
    AnimWorld w;
    auto* a = UIAnimation::ScaleX(*w.rect, 2, 4, 1.0f);
    a->startDelay = 0.5f;
    a->startOnFirstFrame = true;
    a->Play();
    EXPECT_FLOAT_EQ(w.element->transform().localScale().x, 2);
    // Waiting out the delay does not count as playing, although the start value is already
    // written.
    EXPECT_FALSE(a->IsPlaying());
    a->Stop();  // during the delay: the run still begins when it ends
    // 0.4 s is still inside the delay of 0.5 s; two more frames pass its end.
    w.steps(4);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FLOAT_EQ(w.element->transform().localScale().x, 2);
    w.steps(2);
    EXPECT_TRUE(a->IsPlaying());
    w.steps(11);
    EXPECT_FLOAT_EQ(w.element->transform().localScale().x, 4);
}

TEST(UIAnimation, ReverseLoopsAlternateAndRepeatFromCurrentStandsStill) {
    AnimWorld w;
    auto* a = UIAnimation::RotationZ(*w.rect, 0, 90, 1.0f);
    a->loopType = UIAnimation::LoopType::Reverse;
    int finished = 0;
    a->OnAnimationFinished([&](engine::GameObject&) { ++finished; });
    a->Play();
    w.steps(10);
    EXPECT_NEAR(w.element->transform().localEulerAngles().z, 90, 1e-3f);
    w.steps(5);
    // Frame 15 is halfway through the second run, which goes from 90 back to 0. The loop has no
    // end, so the finished callback stays silent.
    EXPECT_NEAR(w.element->transform().localEulerAngles().z, 45, 1e-3f);
    w.steps(5);
    EXPECT_NEAR(w.element->transform().localEulerAngles().z, 0, 1e-3f);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(finished, 0);

    auto* b = UIAnimation::PositionX(*w.rect, 30, 0.5f);  // from the current value
    b->loopType = UIAnimation::LoopType::Repeat;
    b->Play();
    w.steps(5);
    EXPECT_NEAR(w.rect->anchoredPosition().x, 30, 1e-4f);
    w.steps(3);
    // Each repeat takes the current value as its start. After the first run that is already 30, so
    // the later runs go from 30 to 30.
    EXPECT_NEAR(w.rect->anchoredPosition().x, 30, 1e-4f);
    EXPECT_TRUE(b->IsPlaying());
}

TEST(UIAnimation, FactoriesReuseOneComponentPerTypeUntilItIsDestroyed) {
    AnimWorld w;
    auto* first = UIAnimation::PositionX(*w.rect, 0, 100, 1.0f);
    first->id = "scene";
    first->Play();
    w.steps(5);
    auto* second = UIAnimation::PositionX(*w.rect, 200, 0, 1.0f);
    EXPECT_EQ(first, second);  // the id is not compared
    second->Play();            // restarts with the second call's settings
    w.steps(5);
    // Halfway from 200 to 0. The first run had reached 50 by then, so the clock and both end
    // values were replaced.
    EXPECT_NEAR(w.rect->anchoredPosition().x, 100, 1e-3f);
    EXPECT_NE(UIAnimation::PositionY(*w.rect, 5, 1), first);
    EXPECT_EQ(UIAnimation::GetAnimationsById(*w.element, "scene").size(), 1u);

    // Marks the old component, so that a new one can be told apart by its default style instead of
    // by its address.
    first->style = UIAnimation::Style::EaseIn;
    // The reference turns false once the component is destroyed, whereas the plain pointer first
    // would dangle.
    engine::Ref<UIAnimation> old = first;
    UIAnimation::DestroyAllAnimations(*w.element);
    EXPECT_FALSE(old);
    auto* fresh = UIAnimation::PositionX(*w.rect, 1, 1);
    EXPECT_EQ(fresh->style, UIAnimation::Style::Linear);  // a new component, not the scene's
}

TEST(UIAnimation, ColourAndAlphaAndWhatIsMissing) {
    AnimWorld w;
    auto* image = w.element->addComponent<engine::Image>();
    auto* c = UIAnimation::Color(*image, engine::Color(0, 0, 0, 1), engine::Color(1, 0.5f, 0, 0), 1.0f);
    c->style = UIAnimation::Style::Custom;
    c->animationCurve = engine::AnimationCurve::linear(0, 0, 1, 2);  // overshoots; colours clamp
    c->Play();
    w.steps(3);
    // The curve gives 0.6 at 0.3 s, applied to a change from 0 to 1.
    EXPECT_NEAR(image->color.r, 0.6f, 1e-4f);
    w.steps(3);
    EXPECT_NEAR(image->color.r, 1.0f, 1e-4f);
    // At 0.6 s the curve gives 1.2. Green stops at 0.5 and not at 0.6, so the progress itself is
    // limited to 1, not just the finished channels.
    EXPECT_NEAR(image->color.g, 0.5f, 1e-4f);

    // Alpha on an element without group opacity adds one that lets touches through.
    ASSERT_EQ(w.element->getComponent<engine::CanvasGroup>(), nullptr);
    auto* a = UIAnimation::Alpha(*w.element, 1, 0, 1.0f);
    a->Play();
    auto* cg = w.element->getComponent<engine::CanvasGroup>();
    ASSERT_NE(cg, nullptr);
    EXPECT_FALSE(cg->blocksRaycasts);
    EXPECT_TRUE(a->canvasGroupAdded);
    w.steps(5);
    EXPECT_NEAR(cg->alpha, 0.5f, 1e-4f);

    // No layout rectangle: the error, no run, no callback.
    LogCapture log;
    auto* bare = w.t.make("Bare");
    // Added by hand, because the factories work from a layout rectangle and this object is meant
    // to have none.
    auto* p = bare->addComponent<UIAnimation>();
    p->type = UIAnimation::Type::Height;
    bool called = false;
    p->OnAnimationFinished([&](engine::GameObject&) { called = true; });
    p->Play();
    w.steps(2);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.contains("[UIAnimation] Cannot play Height animation on Bare"));
}

TEST(UIAnimation, HeldByATimeScaleOfZero) {
    AnimWorld w;
    auto* a = UIAnimation::PositionX(*w.rect, 0, 10, 1.0f);
    a->Play();
    engine::Time::setTimeScale(0);
    w.steps(5);
    EXPECT_FLOAT_EQ(w.rect->anchoredPosition().x, 0);
    // The scale is global, so it has to be restored for later tests as well as for this one. The
    // held frames do not count: five more give 5, half of the way.
    engine::Time::setTimeScale(1);
    w.steps(5);
    EXPECT_NEAR(w.rect->anchoredPosition().x, 5, 1e-3f);
}

TEST(UIElementBase, ShakePulseAndTwistComeBackToRest) {
    AnimWorld w;
    auto* e = w.element->addComponent<game::UIElementBase>();
    e->Shake(0, 4, 20, 0.1f);
    e->Pulse({1, 1}, 2, 1.5f, 0.2f);
    e->Twist(3, 15, 0.1f);
    // The routines are checked after one frame, while they run, and then after 2 s more, when
    // their handles must be empty.
    w.steps(1);
    EXPECT_TRUE(e->shakeRoutine);
    EXPECT_TRUE(e->pulseRoutine);
    w.steps(20);
    EXPECT_FALSE(e->shakeRoutine);
    EXPECT_FALSE(e->pulseRoutine);
    EXPECT_FALSE(e->twistRoutine);
    EXPECT_NEAR(w.rect->anchoredPosition().x, 0, 1e-3f);
    EXPECT_NEAR(w.element->transform().localScale().x, 1, 1e-3f);
    EXPECT_NEAR(w.element->transform().localEulerAngles().z, 0, 1e-2f);
    // Asking twice must give the same group, not a second one.
    EXPECT_EQ(e->CG(), e->CG());
}
