/*
 * Runs single-property tweens on UI elements. The factories find or add a component and fill in
 * its settings; Play then resolves the target component through Init, captures the start value if
 * asked, and begins at once or after a delay. From there Update adds up frame time and hands it to
 * ApplyTime, which eases the progress and writes the property. At the end of a run, Update either
 * calls Play again for a loop or retires the animation and reports to the callback.
 */
#include "game/ui/animation/UIAnimation.h"

#include <algorithm>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

FD_COMPONENT(UIAnimation);

const char* UIAnimation::TypeName(Type type) {
    switch (type) {
        case Type::PositionX: return "PositionX";
        case Type::PositionY: return "PositionY";
        case Type::ScaleX: return "ScaleX";
        case Type::ScaleY: return "ScaleY";
        case Type::RotationZ: return "RotationZ";
        case Type::Width: return "Width";
        case Type::Height: return "Height";
        case Type::Color: return "Color";
        case Type::Alpha: return "Alpha";
    }
    // Reached only when the value is not one of the enumerators.
    return "";
}

// The cached component references, isDestroyed and the finish callback are left out: they belong
// to the running object, not to content.
void UIAnimation::visit(engine::Fields& f) {
    f("id", id);
    // The names stand in the order of the enum values, 0 to 8; a new Type has to be added here, in
    // TypeName and in the switches below.
    f.enumeration("animationType", type, {"PositionX", "PositionY", "ScaleX", "ScaleY", "RotationZ", "Width", "Height", "Color", "Alpha"});
    f.enumeration("loopType", loopType, {"None", "Repeat", "Reverse"});
    f.enumeration("style", style, {"Linear", "EaseIn", "EaseOut", "Custom"});
    f("duration", duration);
    f("startDelay", startDelay);
    f("startOnFirstFrame", startOnFirstFrame);
    f("useCurrentFrom", useCurrentFrom);
    f("playOnStart", playOnStart);
    f("animationCurve", animationCurve);
    f("elapsedTime", elapsedTime);
    f("fromValue", fromValue);
    f("toValue", toValue);
    f("fromColor", fromColor);
    f("toColor", toColor);
    f("isPlaying", isPlaying);
    f("destroyOnFinish", destroyOnFinish);
    f("realtime", realtime);
}

// ---- factories

UIAnimation* UIAnimation::Find(engine::GameObject& element, Type type) {
    // The first live animation of the type, whatever its id: one component per animated property.
    for (UIAnimation* a : element.getComponents<UIAnimation>())
        if (!a->isDestroyed && a->type == type) return a;
    // Also reached when the only match is marked isDestroyed, so a new run never lands on a
    // component that is on its way out.
    UIAnimation* a = element.addComponent<UIAnimation>();
    a->type = type;
    return a;
}

// Only duration, target, destroyOnFinish and useCurrentFrom are set. A reused component keeps its
// style, loop type, delay, id and callback from before, so a caller that depends on one of these
// must set it.
UIAnimation* UIAnimation::Setup(engine::GameObject& element, Type type, float to, float duration) {
    UIAnimation* a = Find(element, type);
    a->duration = duration;
    a->toValue = to;
    a->destroyOnFinish = true;
    a->useCurrentFrom = true;
    return a;
}

// Builds on the form without a start value, then turns off useCurrentFrom so that Play does not
// overwrite the given one.
UIAnimation* UIAnimation::Setup(engine::GameObject& element, Type type, float from, float to, float duration) {
    UIAnimation* a = Setup(element, type, to, duration);
    a->useCurrentFrom = false;
    a->fromValue = from;
    return a;
}

// Defines both overloads of one factory. Name serves as method name and as Type enumerator, so the
// two must be spelled alike.
#define FD_UIANIM_FACTORY(Name)                                                                      \
    UIAnimation* UIAnimation::Name(engine::RectTransform& rect, float to, float duration) {          \
        return Setup(*rect.gameObject(), Type::Name, to, duration);                                  \
    }                                                                                                \
    UIAnimation* UIAnimation::Name(engine::RectTransform& rect, float from, float to, float duration) { \
        return Setup(*rect.gameObject(), Type::Name, from, to, duration);                            \
    }
FD_UIANIM_FACTORY(PositionX)
FD_UIANIM_FACTORY(PositionY)
FD_UIANIM_FACTORY(ScaleX)
FD_UIANIM_FACTORY(ScaleY)
FD_UIANIM_FACTORY(RotationZ)
FD_UIANIM_FACTORY(Width)
FD_UIANIM_FACTORY(Height)
#undef FD_UIANIM_FACTORY

UIAnimation* UIAnimation::Alpha(engine::GameObject& element, float to, float duration) {
    return Setup(element, Type::Alpha, to, duration);
}
UIAnimation* UIAnimation::Alpha(engine::GameObject& element, float from, float to, float duration) {
    return Setup(element, Type::Alpha, from, to, duration);
}

UIAnimation* UIAnimation::Color(engine::Graphic& graphic, engine::Color to, float duration) {
    // The numeric target 0 is only a filler: colour runs go from fromColor to toColor.
    UIAnimation* a = Setup(*graphic.gameObject(), Type::Color, 0, duration);
    a->toColor = to;
    return a;
}
UIAnimation* UIAnimation::Color(engine::Graphic& graphic, engine::Color from, engine::Color to, float duration) {
    UIAnimation* a = Color(graphic, to, duration);
    a->useCurrentFrom = false;
    a->fromColor = from;
    return a;
}

// ---- queries

void UIAnimation::PlayAllById(engine::GameObject& element, const std::string& animationId) {
    for (UIAnimation* a : element.getComponents<UIAnimation>())
        if (a->id == animationId) a->Play();
}

void UIAnimation::StopAllById(engine::GameObject& element, const std::string& animationId) {
    for (UIAnimation* a : element.getComponents<UIAnimation>())
        if (a->id == animationId) a->Stop();
}

// Unlike Find, this adds nothing and gives null when no component has the type.
UIAnimation* UIAnimation::GetAnimation(engine::GameObject& element, Type type) {
    for (UIAnimation* a : element.getComponents<UIAnimation>())
        if (a->type == type) return a;
    return nullptr;
}

std::vector<UIAnimation*> UIAnimation::GetAnimationsById(engine::GameObject& element, const std::string& animId) {
    std::vector<UIAnimation*> out;
    for (UIAnimation* a : element.getComponents<UIAnimation>())
        if (a->id == animId) out.push_back(a);
    return out;
}

void UIAnimation::DestroyAllAnimations(engine::GameObject& element) {
    for (UIAnimation* a : element.getComponents<UIAnimation>()) {
        // Both flags take effect at once, before the engine removes the component: Find passes
        // over it and Update no longer advances it. The finish callback is not called.
        a->isDestroyed = true;
        a->isPlaying = false;
        engine::destroy(a);
    }
}

// ---- running

bool UIAnimation::Init() {
    engine::GameObject& g = *gameObject();
    const char* missing = nullptr;
    switch (type) {
        case Type::PositionX:
        case Type::PositionY:
        case Type::Width:
        case Type::Height:
            rectT = g.getComponent<engine::RectTransform>();
            if (!rectT) missing = "it has no layout rectangle (RectTransform)";
            break;
        case Type::Color:
            graphic = g.getComponent<engine::Graphic>();
            if (!graphic) missing = "it has no graphic";
            break;
        case Type::Alpha:
            canvasGroup = g.getComponent<engine::CanvasGroup>();
            if (!canvasGroup) {
                engine::CanvasGroup* cg = g.addComponent<engine::CanvasGroup>();
                // Applies only to a group added here; one already on the element keeps its own
                // setting.
                cg->blocksRaycasts = false;
                canvasGroup = cg;
                canvasGroupAdded = true;
            }
            if (!canvasGroup) missing = "it has no group-opacity component (CanvasGroup)";
            break;
        case Type::ScaleX:
        case Type::ScaleY:
        case Type::RotationZ:
            break;
    }
    if (missing) {
        engine::Log::error(std::string("[UIAnimation] Cannot play ") + TypeName(type) + " animation on " + g.name + ": " + missing);
        return false;
    }
    return true;
}

// Needs a successful Init first, since the position and size cases use rectT without a check.
// Colour has no single number, so Play reads it from the graphic instead.
float UIAnimation::ReadValue() const {
    const engine::Transform& t = gameObject()->transform();
    switch (type) {
        case Type::PositionX: return rectT->anchoredPosition().x;
        case Type::PositionY: return rectT->anchoredPosition().y;
        case Type::ScaleX: return t.localScale().x;
        case Type::ScaleY: return t.localScale().y;
        case Type::RotationZ: return t.localEulerAngles().z;
        case Type::Width: return rectT->sizeDelta().x;
        case Type::Height: return rectT->sizeDelta().y;
        case Type::Alpha: return canvasGroup ? canvasGroup->alpha : 0.0f;
        case Type::Color: return 0;
    }
    return 0;
}

void UIAnimation::Play() {
    // A failed Init leaves the fields of the run as they were, including isPlaying.
    if (!gameObject() || !Init()) return;
    // The start value is taken now, before any delay, so changes to the property during the wait
    // do not alter it.
    if (useCurrentFrom) {
        if (type == Type::Color) fromColor = graphic->color;
        else fromValue = ReadValue();
    }
    // Shows the start value during the delay instead of leaving the element as it was until the
    // first Update.
    if (startOnFirstFrame) ApplyTime(0);
    // An inactive element skips the delay: no routine is started on it, and the run is marked as
    // playing straight away.
    if (startDelay > 0 && gameObject()->activeInHierarchy()) {
        // Keeps Update from advancing the run while the delay is waiting.
        isPlaying = false;
        startRoutine(StartAfterDelay());
    } else {
        isPlaying = true;
        elapsedTime = 0;
    }
}

engine::Routine UIAnimation::StartAfterDelay() {
    co_await engine::WaitForSeconds(startDelay);
    isPlaying = true;
    // Reset after the wait, so the delay does not count towards the duration.
    elapsedTime = 0;
}

void UIAnimation::Stop() { isPlaying = false; }

void UIAnimation::Start() {
    if (playOnStart) Play();
}

// At t = 0.5, Linear gives 0.5, EaseIn 0.125 and EaseOut 0.875. Custom returns whatever the curve
// holds, which may lie outside 0..1.
float UIAnimation::Ease(float t) const {
    switch (style) {
        case Style::Linear: return t;
        case Style::EaseIn: return t * t * t;
        case Style::EaseOut: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Style::Custom: return animationCurve.evaluate(t);
    }
    return t;
}

// Example: from 10 to 30 over 2 seconds, time 0.5 gives t = 0.25. Linear then writes 15, EaseIn (k
// = 0.015625) writes 10.3125. Init must have succeeded before this is called.
void UIAnimation::ApplyTime(float time) {
    // The last frame usually runs past the end; time 2.1 of 2 counts as 2, so t ends at exactly 1.
    float c = std::min(time, duration);
    // A duration of zero or less counts as finished, which avoids dividing by zero and writes the
    // end value at once.
    float t = duration > 0 ? c / duration : 1.0f;
    float k = Ease(t);
    engine::GameObject& g = *gameObject();
    engine::Transform& tr = g.transform();
    // Not clamped, so a custom curve that rises above 1 can carry the property beyond toValue and
    // back. Colour clamps k below.
    float v = fromValue + (toValue - fromValue) * k;
    switch (type) {
        // Each case reads the current vector and replaces one component, so an X and a Y animation
        // can run on the same element side by side.
        case Type::PositionX: {
            engine::Vec2 p = rectT->anchoredPosition();
            rectT->setAnchoredPosition({v, p.y});
            break;
        }
        case Type::PositionY: {
            engine::Vec2 p = rectT->anchoredPosition();
            rectT->setAnchoredPosition({p.x, v});
            break;
        }
        case Type::ScaleX: {
            engine::Vec3 s = tr.localScale();
            tr.setLocalScale({v, s.y, s.z});
            break;
        }
        case Type::ScaleY: {
            engine::Vec3 s = tr.localScale();
            tr.setLocalScale({s.x, v, s.z});
            break;
        }
        case Type::RotationZ: {
            engine::Vec3 e = tr.localEulerAngles();
            tr.setLocalEulerAngles({e.x, e.y, v});
            break;
        }
        case Type::Width: {
            engine::Vec2 s = rectT->sizeDelta();
            rectT->setSizeDelta({v, s.y});
            break;
        }
        case Type::Height: {
            engine::Vec2 s = rectT->sizeDelta();
            rectT->setSizeDelta({s.x, v});
            break;
        }
        case Type::Color:
            if (graphic) graphic->color = engine::Color::lerp(fromColor, toColor, engine::math::clamp01(k));
            break;
        case Type::Alpha:
            // The group was there at Init but can be removed while the run goes on.
            if (!canvasGroup) {
                engine::Log::error("Canvas Group Null: " + g.name);
                break;
            }
            canvasGroup->alpha = v;
            break;
    }
}

void UIAnimation::Update() {
    if (!isPlaying) return;
    elapsedTime += realtime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    // Applied before the end check, so the finishing frame still writes the end value.
    ApplyTime(elapsedTime);
    if (elapsedTime < duration) return;
    // Cleared before the branches below, because Play or the callback may set it again for a new
    // run.
    isPlaying = false;
    switch (loopType) {
        case LoopType::Reverse:
            // From the second leg on, the stored values count: 0 to 1 becomes 1 to 0, then 0 to 1
            // again. With useCurrentFrom still set, Play would replace the swapped start value.
            useCurrentFrom = false;
            std::swap(fromValue, toValue);
            std::swap(fromColor, toColor);
            Play();
            break;
        case LoopType::Repeat:
            // Play starts over from elapsed time 0, so time beyond the duration is not carried
            // into the next round, and a start delay applies to every round. Loops do not reach
            // the finish callback.
            Play();
            break;
        case LoopType::None: {
            if (destroyOnFinish) {
                // Marked before the callback runs, so a factory called there for the same type
                // gets a new component. The lines after destroy still use this object, so they
                // depend on its removal being deferred.
                isDestroyed = true;
                engine::destroy(this);
            }
            // Taken out first: the callback may set up a new run on this element.
            FinishedCallback done = onAnimationFinished_;
            if (done) done(*gameObject());
            break;
        }
    }
}

}  // namespace game
