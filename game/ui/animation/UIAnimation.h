#pragma once
// One tween of one property of a UI element: from a start value to an end value over a duration,
// with an easing style, an optional start delay, looping and an end callback. Animations are set
// up in content (grouped by `id`, optionally playing when the element starts) or made from code by
// the static factories, which reuse a component of the same type on the element:
//
//   auto* a = UIAnimation::Alpha(*popup, 0.0f, 1.0f, 0.25f);
//   a->style = UIAnimation::Style::EaseOut;
//   a->OnAnimationFinished([](engine::GameObject& g) { ... });
//   a->Play();
//
// Advanced in every-frame work by the frame's game time, so a time scale of 0 holds it; with
// `realtime` set by the frame's real time instead (a popup that opens while the game stands still).
// Separate from the engine's tween library: this one is the UI framework's own.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace engine

namespace game {

class UIAnimation : public engine::Component {
public:
    enum class Type { PositionX = 0, PositionY = 1, ScaleX = 2, ScaleY = 3, RotationZ = 4, Width = 5, Height = 6, Color = 7, Alpha = 8 };
    enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
    enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };
    using FinishedCallback = std::function<void(engine::GameObject& element)>;

    std::string id;
    Type type = Type::PositionX;
    LoopType loopType = LoopType::None;
    Style style = Style::Linear;
    float duration = 0;
    float startDelay = 0;
    bool startOnFirstFrame = false;
    bool useCurrentFrom = false;
    bool playOnStart = false;
    engine::AnimationCurve animationCurve;
    float elapsedTime = 0;
    float fromValue = 0;
    float toValue = 0;
    engine::Color fromColor = engine::Color::white();
    engine::Color toColor = engine::Color::white();
    bool isPlaying = false;
    bool destroyOnFinish = false;
    bool realtime = false;
    bool isDestroyed = false;
    engine::Ref<engine::RectTransform> rectT;
    engine::Ref<engine::Graphic> graphic;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool canvasGroupAdded = false;

    // ---- factories: find or add the animation of that type, set duration, target and
    // destroyOnFinish; the caller plays it. Forms without `from` start from the current value.
    static UIAnimation* PositionX(engine::RectTransform& rect, float to, float duration);
    static UIAnimation* PositionX(engine::RectTransform& rect, float from, float to, float duration);
    static UIAnimation* PositionY(engine::RectTransform& rect, float to, float duration);
    static UIAnimation* PositionY(engine::RectTransform& rect, float from, float to, float duration);
    static UIAnimation* ScaleX(engine::RectTransform& rect, float to, float duration);
    static UIAnimation* ScaleX(engine::RectTransform& rect, float from, float to, float duration);
    static UIAnimation* ScaleY(engine::RectTransform& rect, float to, float duration);
    static UIAnimation* ScaleY(engine::RectTransform& rect, float from, float to, float duration);
    static UIAnimation* RotationZ(engine::RectTransform& rect, float to, float duration);
    static UIAnimation* RotationZ(engine::RectTransform& rect, float from, float to, float duration);
    static UIAnimation* Width(engine::RectTransform& rect, float to, float duration);
    static UIAnimation* Width(engine::RectTransform& rect, float from, float to, float duration);
    static UIAnimation* Height(engine::RectTransform& rect, float to, float duration);
    static UIAnimation* Height(engine::RectTransform& rect, float from, float to, float duration);
    static UIAnimation* Alpha(engine::GameObject& element, float to, float duration);
    static UIAnimation* Alpha(engine::GameObject& element, float from, float to, float duration);
    static UIAnimation* Color(engine::Graphic& graphic, engine::Color to, float duration);
    static UIAnimation* Color(engine::Graphic& graphic, engine::Color from, engine::Color to, float duration);

    // ---- queries over the animations of one element
    static void PlayAllById(engine::GameObject& element, const std::string& animationId);
    static void StopAllById(engine::GameObject& element, const std::string& animationId);
    static UIAnimation* GetAnimation(engine::GameObject& element, Type type);
    static std::vector<UIAnimation*> GetAnimationsById(engine::GameObject& element, const std::string& id);
    static void DestroyAllAnimations(engine::GameObject& element);

    void Play();
    // Halts the run; a start delay already waiting still starts it when it ends.
    void Stop();
    bool IsPlaying() const { return isPlaying; }
    const FinishedCallback& OnAnimationFinished() const { return onAnimationFinished_; }
    void OnAnimationFinished(FinishedCallback callback) { onAnimationFinished_ = std::move(callback); }

    // Writes the value of time `time` of the run into the element.
    void ApplyTime(float time);
    // The easing of progress t (0..1) by this animation's style.
    float Ease(float t) const;

    static const char* TypeName(Type type);

    void Start() override;
    void Update() override;
    void visit(engine::Fields& f) override;

private:
    static UIAnimation* Find(engine::GameObject& element, Type type);
    static UIAnimation* Setup(engine::GameObject& element, Type type, float to, float duration);
    static UIAnimation* Setup(engine::GameObject& element, Type type, float from, float to, float duration);
    bool Init();
    float ReadValue() const;
    engine::Routine StartAfterDelay();

    FinishedCallback onAnimationFinished_;
};

}  // namespace game
