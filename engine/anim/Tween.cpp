/*
 * Builds tweens from getters and setters, registers them with the world's TweenSystem, and turns a
 * position on a tween's timeline into values and callbacks. seekTo() takes off the delay, calls
 * begin() on the first step past it, and has walk() split the stretch into seekLoop() calls that
 * each stay inside one loop. onUpdate follows, then finish() when the end is reached. User code
 * may kill the tween at any of these points, so killed_ is tested again before going on, and a new
 * step has to do the same.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/PunchTween.h"
#include "engine/anim/ShakeTween.h"
#include "engine/anim/TweenSystem.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Time alone; its completion is all it does.
class IntervalTween : public Tween {
public:
    explicit IntervalTween(float seconds) { duration_ = seconds > 0 ? seconds : 0; ease_ = Ease::Linear; }

protected:
    void seekLoop(double, double) override {}
};

using Axis = int;  // 0, 1, 2: x, y, z

// Only builds the tween; the caller registers it through start(). Its target is the game object,
// which is also what killAll(const Transform&) looks for.
template <class Get, class Set> Tween::Ptr makeVec3(Transform& t, Get get, Set set, const Vec3& to, float d) {
    return Tween::make<ValueTween<Vec3>>(&t.gameObject(), get, set, to, d);
}

}  // namespace

namespace detail {
void registerTween(const std::shared_ptr<Tween>& tween) { World::current().system<TweenSystem>().add(tween); }
}  // namespace detail

// ---------------------------------------------------------------- factories

Tween::Ptr Tween::move(Transform& t, const Vec3& to, float duration) {
    // The lambdas hold a bare pointer and rely on the target set in makeVec3: seekTo() tests
    // alive() before begin() reads through it, and ValueTween::seekLoop() tests targetGone()
    // before writing.
    Transform* p = &t;
    return start(makeVec3(t, [p] { return p->position(); }, [p](Vec3 v) { p->setPosition(v); }, to, duration));
}

Tween::Ptr Tween::moveLocal(Transform& t, const Vec3& to, float duration) {
    Transform* p = &t;
    return start(makeVec3(t, [p] { return p->localPosition(); }, [p](Vec3 v) { p->setLocalPosition(v); }, to, duration));
}

// Each step reads the whole position and replaces one component, so moveX and moveY can run
// together on one transform without undoing each other.
static Tween::Ptr moveAxis(Transform& t, Axis axis, bool local, float to, float duration) {
    Transform* p = &t;
    auto get = [p, axis, local] { return (local ? p->localPosition() : p->position())[axis]; };
    auto set = [p, axis, local](float v) {
        Vec3 pos = local ? p->localPosition() : p->position();
        pos[axis] = v;
        if (local) p->setLocalPosition(pos);
        else p->setPosition(pos);
    };
    auto tween = Tween::make<ValueTween<float>>(&t.gameObject(), get, set, to, duration);
    detail::registerTween(tween);
    return tween;
}

Tween::Ptr Tween::moveX(Transform& t, float to, float d) { return moveAxis(t, 0, false, to, d); }
Tween::Ptr Tween::moveY(Transform& t, float to, float d) { return moveAxis(t, 1, false, to, d); }
Tween::Ptr Tween::moveZ(Transform& t, float to, float d) { return moveAxis(t, 2, false, to, d); }
Tween::Ptr Tween::moveLocalX(Transform& t, float to, float d) { return moveAxis(t, 0, true, to, d); }
Tween::Ptr Tween::moveLocalY(Transform& t, float to, float d) { return moveAxis(t, 1, true, to, d); }
Tween::Ptr Tween::moveLocalZ(Transform& t, float to, float d) { return moveAxis(t, 2, true, to, d); }

Tween::Ptr Tween::scale(Transform& t, const Vec3& to, float duration) {
    Transform* p = &t;
    return start(makeVec3(t, [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); }, to, duration));
}

Tween::Ptr Tween::scale(Transform& t, float to, float duration) { return scale(t, Vec3(to), duration); }

Tween::Ptr Tween::rotate(Transform& t, const Vec3& euler, float duration) {
    Transform* p = &t;
    return start(Tween::make<ValueTween<Quat>>(
        &t.gameObject(), [p] { return p->rotation(); }, [p](Quat q) { p->setRotation(q); }, math::fromEuler(euler),
        duration));
}

Tween::Ptr Tween::rotateLocal(Transform& t, const Vec3& euler, float duration) {
    Transform* p = &t;
    return start(Tween::make<ValueTween<Quat>>(
        &t.gameObject(), [p] { return p->localRotation(); }, [p](Quat q) { p->setLocalRotation(q); },
        math::fromEuler(euler), duration));
}

Tween::Ptr Tween::punchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return start(Tween::make<PunchTween>(t, OffsetTween::Channel::Scale, punch, duration, vibrato, elasticity));
}

Tween::Ptr Tween::punchPosition(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return start(
        Tween::make<PunchTween>(t, OffsetTween::Channel::LocalPosition, punch, duration, vibrato, elasticity));
}

Tween::Ptr Tween::shakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                                bool fadeOut) {
    return shakePosition(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween::Ptr Tween::shakePosition(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                                bool fadeOut) {
    return start(Tween::make<ShakeTween>(t, OffsetTween::Channel::Position, duration, strength, vibrato,
                                              randomness, fadeOut));
}

Tween::Ptr Tween::color(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
                        const Color& end, float duration) {
    return to<Color>(target, std::move(getter), std::move(setter), end, duration);
}

Tween::Ptr Tween::fade(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
                       float alpha, float duration) {
    auto get = [getter] { return getter().a; };
    auto set = [getter, setter](float a) { setter(getter().withAlpha(a)); };
    return to<float>(target, get, set, alpha, duration);
}

Tween::Ptr Tween::fieldOfView(Ref<Object> camera, std::function<float()> getter, std::function<void(float)> setter,
                              float end, float duration) {
    return to<float>(camera, std::move(getter), std::move(setter), end, duration);
}

Tween::Ptr Tween::anchorPos(Ref<Object> rect, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                            const Vec2& end, float duration) {
    return to<Vec2>(rect, std::move(getter), std::move(setter), end, duration);
}

static Tween::Ptr anchorAxis(Ref<Object> rect, std::function<Vec2()> getter, std::function<void(Vec2)> setter, int axis,
                             float end, float duration) {
    auto get = [getter, axis] { return getter()[axis]; };
    auto set = [getter, setter, axis](float v) {
        // Read again at every step, so tweens of the other axis keep their progress.
        Vec2 p = getter();
        p[axis] = v;
        setter(p);
    };
    return Tween::to<float>(rect, get, set, end, duration);
}

Tween::Ptr Tween::anchorPosX(Ref<Object> rect, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                             float end, float duration) {
    return anchorAxis(rect, std::move(getter), std::move(setter), 0, end, duration);
}

Tween::Ptr Tween::anchorPosY(Ref<Object> rect, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                             float end, float duration) {
    return anchorAxis(rect, std::move(getter), std::move(setter), 1, end, duration);
}

Tween::Ptr Tween::delay(float seconds) { return start(Tween::make<IntervalTween>(seconds)); }

int Tween::killAll(const Object* target, bool complete) {
    if (!target || !World::exists()) return 0;
    // findSystem() can answer null, in which case there are no tweens to kill.
    auto* s = World::current().findSystem<TweenSystem>();
    return s ? s->killAll(target, complete) : 0;
}

int Tween::killAll(const Transform& target, bool complete) { return killAll(&target.gameObject(), complete); }

int Tween::killEverything() {
    if (!World::exists()) return 0;
    auto* s = World::current().findSystem<TweenSystem>();
    return s ? s->killEverything() : 0;
}

int Tween::activeCount() {
    if (!World::exists()) return 0;
    auto* s = World::current().findSystem<TweenSystem>();
    return s ? s->activeCount() : 0;
}

// ---------------------------------------------------------------- settings

Tween::Ptr Tween::setEase(Ease ease) {
    ease_ = ease;
    // easeShare() prefers a curve over ease_, so a curve left here would hide the new ease.
    curve_.reset();
    return shared_from_this();
}

Tween::Ptr Tween::setEase(const AnimationCurve& curve) {
    // The tween keeps its own copy, so the caller's curve may change or go away afterwards.
    curve_ = std::make_shared<const AnimationCurve>(curve);
    return shared_from_this();
}

Tween::Ptr Tween::setDelay(float seconds) {
    // Ignored after the start: seekTo() subtracts delay_ from every position, so a new delay would
    // make a running tween jump.
    if (!started_) delay_ = seconds > 0 ? seconds : 0;
    return shared_from_this();
}

Tween::Ptr Tween::setLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return shared_from_this();
}

Tween::Ptr Tween::onComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}

Tween::Ptr Tween::onUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return shared_from_this();
}

Tween::Ptr Tween::setRealtime(bool realtime) {
    realtime_ = realtime;
    return shared_from_this();
}

Tween::Ptr Tween::setLink(Ref<Object> target) {
    // Holds the Life record, not the object; alive() sees the link as broken once the record's
    // target is null. A null argument removes the link.
    link_ = target ? target->life() : nullptr;
    return shared_from_this();
}

void Tween::setTarget(const Object* target) {
    target_ = target ? target->life() : nullptr;
    // Tells a tween that never had a target, which runs on, from one whose target is gone, which
    // stops.
    hasTarget_ = target != nullptr;
}

// ---------------------------------------------------------------- control

void Tween::kill(bool complete) {
    // A completed child of a sequence can still be killed, because seeking it back would make it
    // run again.
    if (killed_ || (completed_ && !inSequence_)) return;
    if (complete && loops_ >= 0 && alive()) {
        seekTo(totalDuration());
        // The jump runs callbacks that may kill the tween. At top level it also ends as completed,
        // so killed_ stays false and killed() is not called.
        if (killed_ || (completed_ && !inSequence_)) return;
    }
    killed_ = true;
    killed();
}

bool Tween::isActive() const {
    if (killed_ || completed_) return false;
    if (inSequence_) {
        // A child is active only while its sequence is; if the sequence no longer exists, neither
        // is the child.
        auto p = parent_.lock();
        return p && p->isActive();
    }
    return true;
}

detail::WaitAwaiter Tween::waitForCompletion() {
    return WaitOn(weak_from_this(), [](const void* t) { return !static_cast<const Tween*>(t)->isActive(); });
}

bool Tween::alive() const { return !targetGone() && !(link_ && !link_->target); }

void Tween::releaseCallbacks() {
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
}

int Tween::killTarget(const Object* target, bool complete) {
    if (killed_ || !target) return 0;
    if (this->target() == target || (link_ && link_->target == target)) {
        kill(complete);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- time

double Tween::totalDuration() const {
    double d = loopDuration();
    // A loop without length ends at the delay whatever the loop count, even an endless one.
    // Otherwise a delay of 0.5 and 3 loops of 2 seconds give 6.5.
    if (d <= 0) return delay_;
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return delay_ + d * loops_;
}

float Tween::easeShare(double loopTime) const {
    double d = loopDuration();
    // A zero-length loop counts as fully played, so the value lands on its end.
    float x = d > 0 ? static_cast<float>(loopTime / d) : 1.0f;
    return curve_ ? curve_->evaluateNormalized(std::clamp(x, 0.0f, 1.0f)) : evaluate(ease_, x);
}

void Tween::seekTo(double t) {
    double total = totalDuration();
    t = std::clamp(t, 0.0, total);
    bool first = pos_ < 0;
    double from = first ? 0 : pos_;
    // Stored before any callback runs, so elapsed() is already current inside them, and kept
    // during the delay so that time adds up.
    pos_ = t;
    if (!started_) {
        if (t < delay_) return;
        started_ = true;
        // The target may have gone during the delay; begin() would then read through a dead
        // pointer.
        if (!alive()) {
            killed_ = true;
            return;
        }
        begin();
        if (killed_) return;
        first = true;
    }
    // Seeking back from the end reopens the tween, so reaching the end again completes it again.
    if (t < total) completed_ = false;
    // From here on time counts from the end of the delay: with a delay of 0.5, a step from 0.4 to
    // 0.7 walks from 0 to 0.2.
    walk(std::max(from - delay_, 0.0), std::max(t - delay_, 0.0));
    if (killed_) return;
    if (onUpdate_) {
        // Called through a copy, since the callback may replace or clear onUpdate_ while it runs.
        auto f = onUpdate_;
        f();
        if (killed_) return;
    }
    // Completes only on arriving at the end, not on repeated seeks there. `first` covers a tween
    // of no length, where from and total are both 0.
    if (t >= total && (from < total || first)) finish();
}

void Tween::finish() {
    // Set before the callback, so isActive() is already false inside it.
    completed_ = true;
    if (onComplete_) {
        auto f = onComplete_;  // the callback may kill this tween or drop its callbacks
        f();
    }
}

void Tween::walk(double a, double b) {
    double d = loopDuration();
    if (d <= 0) {
        seekLoop(0, 0);
        return;
    }
    // Capping at the last loop keeps the very end in the final loop instead of starting another.
    // The endless limit stays within whole numbers a double holds exactly.
    const long long last = loops_ < 0 ? (1LL << 52) : loops_ - 1;
    auto map = [&](long long k, double w) {
        // The clamp absorbs rounding at loop edges. Odd yoyo loops run mirrored: with d = 2, 0.5
        // into loop 1 maps to 1.5.
        w = std::clamp(w, 0.0, d);
        return (loopType_ == LoopType::Yoyo && (k & 1)) ? d - w : w;
    };
    auto clampLoop = [&](double k) { return std::clamp(static_cast<long long>(k), 0LL, last); };
    if (b >= a) {
        // A time on a loop boundary belongs to the loop it ends.
        long long la = a <= 0 ? 0 : clampLoop(std::ceil(a / d) - 1);
        long long lb = b <= 0 ? 0 : clampLoop(std::ceil(b / d) - 1);
        // With d = 2, a step from 1.5 to 4.5 goes from loop 0 at 1.5 to loop 2 at 0.5. Restart
        // then seeks 1.5 to 2, 2 to 0, 0 to 2, 2 to 0 and 0 to 0.5.
        double wb = b - static_cast<double>(lb) * d;
        double wa = a - static_cast<double>(la) * d;
        if (la == lb) return seekLoop(map(la, wa), map(la, wb));
        seekLoop(map(la, wa), map(la, d));
        // Whole loops in between end as the first one did (same parity for yoyo): skip them.
        if (lb - la > 3) la = lb - 2 - ((lb - 2 - la) & 1);
        // At most three more loops are walked: from loop 0 to 9, la becomes 6 and loops 7, 8 and 9
        // follow. Staying even keeps map(k - 1, d) equal to where the first seek ended.
        for (long long k = la + 1; k <= lb && !killed_; ++k) {
            seekLoop(map(k - 1, d), map(k, 0));  // a rewind (restart) or a turn (yoyo)
            if (killed_) return;
            seekLoop(map(k, 0), map(k, k == lb ? wb : d));
        }
    } else {
        // Going back, a boundary belongs to the loop it begins: with d = 2, time 4 is loop 2 at 0.
        // The end of 3 loops, time 6, is capped to loop 2 at 2.
        long long la = clampLoop(std::floor(a / d));
        long long lb = clampLoop(std::floor(b / d));
        double wa = a - static_cast<double>(la) * d;
        double wb = b - static_cast<double>(lb) * d;
        if (la == lb) return seekLoop(map(la, wa), map(la, wb));
        seekLoop(map(la, wa), map(la, 0));
        // The same skip backwards: from loop 9 to 0, la becomes 3, odd like 9, and loops 2, 1 and
        // 0 are walked.
        if (la - lb > 3) la = lb + 2 + ((la - lb - 2) & 1);
        for (long long k = la - 1; k >= lb && !killed_; --k) {
            // Crosses from the start of the later loop to the end of the earlier one: a jump from
            // 0 to d for restart, no movement for yoyo.
            seekLoop(map(k + 1, 0), map(k, d));
            if (killed_) return;
            seekLoop(map(k, d), map(k, k == lb ? wb : 0));
        }
    }
}

}  // namespace engine
