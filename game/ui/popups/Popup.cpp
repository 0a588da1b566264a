#include "game/ui/popups/Popup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/animation/UIAnimation.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(Popup);

void Popup::visit(engine::Fields& f) {
    f("canAndroidBackClose", canAndroidBackClose);
    f("animDuration", animDuration);
    f("animCurve", animCurve);
    f("animContainer", animContainer);
    f("isInitialized", isInitialized);
    // The names stand in the order of State's values, Shown 0 to Hidding 3, so a change to the
    // enum has to be made here too.
    f.enumeration("state", state, {"Shown", "Hidden", "Showing", "Hidding"});
}

namespace {

void removeRunningAnimations(engine::GameObject& element) {
    for (UIAnimation* a : element.getComponents<UIAnimation>()) {
        if (!a->IsPlaying()) continue;
        a->isDestroyed = true;
        a->isPlaying = false;
        engine::destroy(a);
    }
}

}  // namespace

// The state member starts as Shown, so without this call Show would return false.
void Popup::Initialize() {
    gameObject()->setActive(false);
    CG()->alpha = 0;
    state = State::Hidden;
}

bool Popup::Show(std::optional<PopupData> inData, PopupClosed closed) {
    callback = std::move(closed);
    if (state != State::Hidden) return false;
    state = State::Showing;
    gameObject()->setActive(true);
    CG()->blocksRaycasts = true;

    UIAnimation* fade = UIAnimation::Alpha(*gameObject(), 0, 1, animDuration);
    fade->style = UIAnimation::Style::EaseOut;
    fade->startOnFirstFrame = true;
    fade->OnAnimationFinished(nullptr);
    if (animContainer) {
        UIAnimation* sx = UIAnimation::ScaleX(*animContainer, 0, 1, animDuration);
        UIAnimation* sy = UIAnimation::ScaleY(*animContainer, 0, 1, animDuration);
        for (UIAnimation* s : {sx, sy}) {
            s->style = UIAnimation::Style::Custom;
            s->animationCurve = animCurve;
            s->startOnFirstFrame = true;
        }
        sx->OnAnimationFinished(nullptr);
        sy->OnAnimationFinished([this](engine::GameObject&) { state = State::Shown; });
        fade->Play();
        sx->Play();
        sy->Play();
    } else {
        // Without its inner box the popup still opens, by the fade alone.
        engine::Log::error("[Popup] " + gameObject()->name + " has no animContainer; it opens without scaling");
        fade->OnAnimationFinished([this](engine::GameObject&) {
            if (state == State::Showing) state = State::Shown;
        });
        fade->Play();
    }
    OnShowing(inData);
    return true;
}

void Popup::Hide(bool cancelled, std::optional<PopupData> outData) {
    if (state == State::Hidden || state == State::Hidding) return;
    if (state == State::Showing) {
        // The opening stops where it is; the inner box keeps its scale for the fade-out. Only the
        // running animations go: one the content keeps on the popup for later stays.
        removeRunningAnimations(*gameObject());
        if (animContainer) removeRunningAnimations(*animContainer->gameObject());
    }
    state = State::Hidding;
    // A closing popup takes no more input: a touch during its fade reaches what lies under it.
    CG()->blocksRaycasts = false;
    UIAnimation* fade = UIAnimation::Alpha(*gameObject(), 1, 0, animDuration);
    fade->style = UIAnimation::Style::EaseOut;
    fade->startOnFirstFrame = true;
    fade->OnAnimationFinished([this](engine::GameObject& g) {
        state = State::Hidden;
        g.setActive(false);
    });
    fade->Play();
    if (callback) {
        PopupClosed cb = callback;  // a callback may open this popup again and replace it
        cb(cancelled, outData);
    }
    OnHiding();
}

void Popup::OnHiding() {
    if (PopupManager* m = PopupManager::Instance()) m->OnPopupHiding(*this);
}

}  // namespace game
