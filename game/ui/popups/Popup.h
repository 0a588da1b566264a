#pragma once
// A dialog that exists from the start, hidden, and is opened by id through PopupManager. It fades
// in while its inner box (animContainer) scales up from 0 along animCurve, and fades out when
// hidden. Subclasses take their input in OnShowing and call the base OnHiding when they override it.
//
// Closing order: Hide stores nothing new; it starts the fade-out, calls the stored callback, then
// OnHiding, which tells the manager (removal from the stack and "POPUP_CLOSED"). So the callback
// and the event come at the start of the fade, the deactivation at its end.
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Ref.h"
#include "game/ui/animation/UIElementBase.h"
#include "game/ui/popups/PopupData.h"

namespace game {

class Popup : public UIElementBase {
public:
    enum class State { Shown = 0, Hidden = 1, Showing = 2, Hidding = 3 };

    bool canAndroidBackClose = true;
    float animDuration = 0.3f;
    engine::AnimationCurve animCurve = engine::AnimationCurve::linear(0, 0, 1, 1);
    engine::Ref<engine::RectTransform> animContainer;
    bool isInitialized = false;
    State state = State::Shown;
    PopupClosed callback;

    bool CanAndroidBackClose() const { return canAndroidBackClose; }

    // Starts opening; false (after storing the callback) when the popup is not hidden.
    bool Show() { return Show(std::nullopt, nullptr); }
    bool Show(std::optional<PopupData> inData, PopupClosed closed);
    void Hide(bool cancelled) { Hide(cancelled, std::nullopt); }
    void Hide(bool cancelled, std::optional<PopupData> outData);

    virtual void Initialize();
    virtual void OnShowing(const std::optional<PopupData>& inData) {}
    virtual void OnHiding();

    void visit(engine::Fields& f) override;
};

}  // namespace game
