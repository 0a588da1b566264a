/*
 * Shows and hides a full-screen panel through its CanvasGroup, at once or with a fade or swipe.
 * Show and Hide both go through Transition, which takes the effect from the TransitionInfo of that
 * direction; when an animated hide ends, its finish handler calls SetVisibility(false). Beside
 * that, the screen provides localisation parameters while enabled, and may hold a listener on the
 * ad service, which Hide, OnDestroy or the notice itself ends.
 */
#include "game/ui/screens/Screen.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/services/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/services/MobileAdsManager.h"

namespace game {

FD_COMPONENT(Screen);

void Screen::visit(engine::Fields& f) {
    AdjustPanelForSafeArea::visit(f);
    f("id", id);
    f("showTransition", showTransition);
    f("hideTransition", hideTransition);
}

void Screen::OnEnable() {
    if (!registeredProvider_) {
        engine::Localization::registerProvider(this);
        registeredProvider_ = true;
    }
    // Runs after the registration so that texts are resolved with this screen's parameters
    // available.
    engine::Localization::localizeAll();
}

void Screen::OnDisable() {
    if (registeredProvider_) engine::Localization::unregisterProvider(this);
    registeredProvider_ = false;
}

void Screen::OnDestroy() {
    stopListeningForAdsInitialized();
    AdjustPanelForSafeArea::OnDestroy();
}

void Screen::Show(bool back, bool immediate) {
    Transition(showTransition, back, immediate, true);
    listenForAdsInitialized();
}

void Screen::Hide(bool back, bool immediate) {
    Transition(hideTransition, back, immediate, false);
    stopListeningForAdsInitialized();
}

void Screen::listenForAdsInitialized() {
    MobileAdsManager* ads = MobileAdsManager::InstanceIfExists();
    // The last test keeps a repeated Show from adding a second listener and losing the handle
    // needed to remove the first.
    if (!ads || ads->IsInitialized() || adsInitializedListener_) return;
    adsListenedTo_ = ads;
    // The handler holds a Ref instead of a plain this, so a notice that arrives after the screen
    // is destroyed does nothing.
    engine::Ref<Screen> self(this);
    adsInitializedListener_ = ads->OnInitialized.add([self] {
        if (Screen* s = self.get()) s->OnAdsInitialized();
    });
}

void Screen::stopListeningForAdsInitialized() {
    if (MobileAdsManager* ads = adsListenedTo_.get(); ads && adsInitializedListener_) ads->OnInitialized.remove(adsInitializedListener_);
    adsInitializedListener_ = 0;
    adsListenedTo_ = nullptr;
}

// This build shows no banner, so the notice changes nothing on the screen itself.
void Screen::OnAdsInitialized() { stopListeningForAdsInitialized(); }

void Screen::SetVisibility(bool visible) {
    engine::CanvasGroup* cg = CG();
    cg->alpha = visible ? 1.0f : 0.0f;
    cg->interactable = visible;
    cg->blocksRaycasts = visible;
}

// A screen still animating out counts as visible, since interactable turns false only when the
// hide finishes.
bool Screen::IsVisible() {
    engine::CanvasGroup* cg = CG();
    return cg->alpha > 0 && cg->interactable;
}

void Screen::Transition(TransitionInfo& info, bool back, bool immediate, bool show) {
    if (!info.animate) {
        SetVisibility(show);
    } else {
        // A swipe moves the screen without touching its opacity, so without this a hidden screen
        // would slide in unseen.
        SetVisibility(true);
        float duration = immediate ? 0.0f : info.animationDuration;
        if (info.animationType == TransitionInfo::AnimationType::Fade) Fade(info, duration, show);
        else Swipe(info, duration, back, show);
        // Applies the hidden state within this call instead of waiting for the zero-length
        // animation to report its end.
        if (immediate && !show) SetVisibility(false);
    }
    // Fires once the transition has been set going, not when its animation ends.
    info.onTransition.invoke();
}

void Screen::Fade(TransitionInfo& info, float duration, bool show) {
    UIAnimation* a = UIAnimation::Alpha(*gameObject(), show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, duration);
    a->style = info.animationStyle;
    a->animationCurve = info.animationCurve;
    a->startOnFirstFrame = true;
    // The same component serves both ways: a show replaces the end of a hide still running.
    if (show) a->OnAnimationFinished(nullptr);
    else a->OnAnimationFinished([this](engine::GameObject&) { SetVisibility(false); });
    a->Play();
}

void Screen::Swipe(TransitionInfo& info, float duration, bool back, bool show) {
    engine::RectTransform& rt = engine::RectTransform::of(*gameObject());
    rt.sync();  // the canvas may not have laid the screen out yet (the first hide at start)
    float w = rt.rect().width;
    // Forward: the new screen comes in from the right, the old one leaves to the left; back mirrors it.
    float from = show ? (back ? -w : w) : 0.0f;
    // With a width of 1080, going forward shows from 1080 to 0 and hides from 0 to -1080; going
    // back shows from -1080 to 0 and hides from 0 to 1080.
    float to = show ? 0.0f : (back ? w : -w);
    UIAnimation* a = UIAnimation::PositionX(rt, from, to, duration);
    a->style = info.animationStyle;
    a->animationCurve = info.animationCurve;
    a->startOnFirstFrame = true;
    if (show) a->OnAnimationFinished(nullptr);
    else a->OnAnimationFinished([this](engine::GameObject&) { SetVisibility(false); });
    a->Play();
}

}  // namespace game
