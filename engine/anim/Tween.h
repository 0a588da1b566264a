#pragma once
// Tweens: a value of a target changed over time with an easing curve. They compose like actions:
//
//   auto t = engine::Tween::move(transform(), goal, 1.0f)->setEase(engine::Ease::OutExpo)
//                ->onComplete([this] { arrived(); });
//   co_await t->waitForCompletion();                    // inside a routine
//   engine::Tween::killAll(gameObject());               // every tween of this object
//
// A tween starts at once on the current world's TweenSystem and takes its start value at its
// first update (the same frame's tween phase when made during Update or a routine). Its time is
// game time unless setRealtime(). A tween whose target is destroyed stops quietly, without its
// completion callback. Tweens may be made and killed inside any callback.
//
// Targets held elsewhere (cameras, UI graphics, materials) are tweened through a getter and a
// setter, keyed on the owning object so the tween stops when it goes:
//   Tween::fieldOfView(cameraRef, [c] { return c->fieldOfView; }, [c](float v) { c->fieldOfView = v; }, 40, 1);
//   Tween::fade(imageRef, [i] { return i->color; }, [i](Color c) { i->color = c; }, 0.0f, 0.3f);
//   Tween::to(anyRef, getter, setter, end, duration)   // float, Vec2, Vec3, Vec4, Color
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class Transform;
class Sequence;
class TweenSystem;

enum class LoopType { Restart, Yoyo };

class Tween;
namespace detail {
void registerTween(const std::shared_ptr<Tween>& tween);
}  // namespace detail

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Ptr = std::shared_ptr<Tween>;
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- transforms (the target is the transform's object) ----
    static Ptr move(Transform& t, const Vec3& to, float duration);         // world position
    static Ptr moveX(Transform& t, float to, float duration);
    static Ptr moveY(Transform& t, float to, float duration);
    static Ptr moveZ(Transform& t, float to, float duration);
    static Ptr moveLocal(Transform& t, const Vec3& to, float duration);
    static Ptr moveLocalX(Transform& t, float to, float duration);
    static Ptr moveLocalY(Transform& t, float to, float duration);
    static Ptr moveLocalZ(Transform& t, float to, float duration);
    static Ptr scale(Transform& t, const Vec3& to, float duration);        // local scale
    static Ptr scale(Transform& t, float to, float duration);
    // Rotations to Euler angles (degrees), always the shorter way round.
    static Ptr rotate(Transform& t, const Vec3& euler, float duration);    // world rotation
    static Ptr rotateLocal(Transform& t, const Vec3& euler, float duration);
    // Swings the scale (or position) out by `punch` and back, `vibrato` times, each swing back
    // reaching `elasticity` (0..1) of the swing out, dying away to the start. Adds to the
    // value, so it mixes with other changes; a kill takes its offset back.
    static Ptr punchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
    static Ptr punchPosition(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
    // Jolts the position `vibrato` times a second up to `strength` away, each jolt turning back
    // within `randomness` degrees of the opposite way; shrinking to nothing with `fadeOut`.
    static Ptr shakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);
    static Ptr shakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);

    // ---- any value through a getter and a setter; `target` may be none (never stops on its own) ----
    template <class T>
    static Ptr to(Ref<Object> target, std::function<T()> getter, std::type_identity_t<std::function<void(T)>> setter,
                  const std::type_identity_t<T>& end, float duration);
    static Ptr color(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
                     const Color& end, float duration);
    // The alpha alone; the colour's other channels are read fresh at every step.
    static Ptr fade(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                    float duration);
    static Ptr fieldOfView(Ref<Object> camera, std::function<float()> getter, std::function<void(float)> setter,
                           float end, float duration);
    static Ptr anchorPos(Ref<Object> rect, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                         const Vec2& end, float duration);
    static Ptr anchorPosX(Ref<Object> rect, std::function<Vec2()> getter, std::function<void(Vec2)> setter, float end,
                          float duration);
    static Ptr anchorPosY(Ref<Object> rect, std::function<Vec2()> getter, std::function<void(Vec2)> setter, float end,
                          float duration);
    // Nothing but time: completes after `seconds` (use with onComplete, or inside sequences).
    static Ptr delay(float seconds);

    // Kills the tweens of `target` (also inside sequences). With `complete` they jump to their
    // end first and call their completion. Answers how many were killed.
    static int killAll(const Object* target, bool complete = false);
    static int killAll(const Transform& target, bool complete = false);
    // Every tween of the current world.
    static int killEverything();
    // Running top-level tweens of the current world.
    static int activeCount();

    // ---- settings (chainable) ----
    Ptr setEase(Ease ease);
    Ptr setEase(const AnimationCurve& curve);  // the curve over its keys' time range
    Ptr setDelay(float seconds);
    // `loops` < 0: endless. An endless tween never completes.
    Ptr setLoops(int loops, LoopType type = LoopType::Restart);
    Ptr onComplete(std::function<void()> callback);
    Ptr onUpdate(std::function<void()> callback);
    Ptr setRealtime(bool realtime = true);
    // Stops the tween quietly when `target` is destroyed (in addition to its own target).
    Ptr setLink(Ref<Object> target);

    // ---- control ----
    // Stops the tween; with `complete`, it first jumps to its end and calls its completion.
    void kill(bool complete = false);
    void complete() { kill(true); }
    void pause() { paused_ = true; }
    void play() { paused_ = false; }

    bool isActive() const;       // neither completed nor killed
    bool isPlaying() const { return isActive() && !paused_; }
    bool isComplete() const { return completed_; }
    bool isKilled() const { return killed_; }
    float duration() const { return static_cast<float>(loopDuration()); }  // one loop, no delay
    float delayTime() const { return delay_; }
    int loops() const { return loops_; }
    Ease ease() const { return ease_; }
    float elapsed() const { return pos_ < 0 ? 0.0f : static_cast<float>(pos_); }  // delay included
    Object* target() const { return target_ ? target_->target : nullptr; }

    // For routines: co_await tween->waitForCompletion(); ends when it completes or is killed.
    detail::WaitAwaiter waitForCompletion();

    // A new tween of kind T. Tweens come from the block pool: effects that tween again and again
    // stop reaching the heap once tweens of their size have run before.
    template <class T, class... Args> static std::shared_ptr<T> make(Args&&... args) {
        return std::allocate_shared<T>(BlockPool::Allocator<T>(), std::forward<Args>(args)...);
    }

protected:
    Tween() = default;
    // Registers a new tween with the current world's tween system.
    template <class T> static std::shared_ptr<T> start(std::shared_ptr<T> t);

    virtual void begin() {}                              // takes start values, at the first step
    virtual void seekLoop(double from, double to) = 0;  // moves within one loop, 0..loopDuration
    virtual double loopDuration() const { return duration_; }
    virtual void killed() {}
    // Targets still there.
    virtual bool alive() const;
    virtual void releaseCallbacks();
    virtual int killTarget(const Object* target, bool complete);

    void seekTo(double t);  // t: own timeline, delay included
    double totalDuration() const;
    float easeShare(double loopTime) const;
    bool targetGone() const { return hasTarget_ && !target_->target; }
    void setTarget(const Object* target);

    std::shared_ptr<Life> target_;
    std::shared_ptr<Life> link_;
    bool hasTarget_ = false;
    double duration_ = 0;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    std::shared_ptr<const AnimationCurve> curve_;
    std::function<void()> onComplete_, onUpdate_;
    bool realtime_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool completed_ = false;
    bool started_ = false;
    double pos_ = -1;        // where the last seek left it; below 0: never sought
    double lastGame_ = 0;    // top level: game and real clocks at the last update
    double lastReal_ = 0;
    std::weak_ptr<Tween> parent_;
    bool inSequence_ = false;

    friend class Sequence;
    friend class TweenSystem;

private:
    void walk(double a, double b);
    void finish();
};

// ---- value tweens ----

namespace detail {
inline float lerpValue(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerpValue(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
inline Vec3 lerpValue(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Vec4 lerpValue(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }
inline Color lerpValue(const Color& a, const Color& b, float t) { return Color::lerp(a, b, t); }
inline Quat lerpValue(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }
}  // namespace detail

// A value read from a getter when the tween starts and written through a setter at every step.
template <class T> class ValueTween : public Tween {
public:
    ValueTween(const Object* target, std::function<T()> getter, std::function<void(T)> setter, const T& end,
               float duration)
        : get_(std::move(getter)), set_(std::move(setter)), end_(end) {
        setTarget(target);
        duration_ = duration > 0 ? duration : 0;
    }

protected:
    void begin() override { start_ = get_(); }
    void seekLoop(double, double to) override {
        if (targetGone()) return;
        set_(detail::lerpValue(start_, end_, easeShare(to)));
    }
    void releaseCallbacks() override {
        Tween::releaseCallbacks();
        get_ = nullptr;
        set_ = nullptr;
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
};

template <class T> std::shared_ptr<T> Tween::start(std::shared_ptr<T> t) {
    detail::registerTween(t);
    return t;
}

template <class T>
Tween::Ptr Tween::to(Ref<Object> target, std::function<T()> getter, std::type_identity_t<std::function<void(T)>> setter,
                     const std::type_identity_t<T>& end, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                      std::is_same_v<T, Vec4> || std::is_same_v<T, Color> || std::is_same_v<T, Quat>,
                  "tweens animate float, Vec2, Vec3, Vec4, Quat or Color values");
    return start(make<ValueTween<T>>(target.get(), std::move(getter), std::move(setter), end, duration));
}

}  // namespace engine
