#pragma once
// A full-screen panel shown by ScreenManager, one at a time. Hidden screens stay active; whether a
// screen shows is its group opacity alone (1, interactive and blocking when visible; 0 and neither
// when hidden). While enabled it feeds parameters into localised texts.
#include <optional>
#include <string>

#include "engine/services/LocalizationParameterProvider.h"
#include "game/ui/screens/AdjustPanelForSafeArea.h"
#include "game/ui/screens/TransitionInfo.h"

namespace game {

class Screen : public AdjustPanelForSafeArea, public engine::LocalizationParameterProvider {
public:
    std::string id;
    TransitionInfo showTransition;
    TransitionInfo hideTransition;

    const std::string& Id() const { return id; }

    virtual void Initialize() {}
    // The value of a named parameter of a localised text, or none (the base knows none).
    virtual std::optional<std::string> GetParameterValue(const std::string& paramName) { return std::nullopt; }
    // Called only by ScreenManager. `back`: going back (the swipe runs the other way).
    virtual void Show(bool back, bool immediate);
    virtual void Hide(bool back, bool immediate);

    void SetVisibility(bool visible);
    // Visible in the sense of SetVisibility (group opacity above 0 and interactive).
    bool IsVisible();

    // While shown before the ad service has initialised, the screen listens for its initialised
    // notice (a banner would change the screen's room); the notice itself only ends the listening.
    bool ListensForAdsInitialized() const { return adsInitializedListener_ != 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void visit(engine::Fields& f) override;
    std::optional<std::string> getParameterValue(const std::string& name) override { return GetParameterValue(name); }

protected:
    void Transition(TransitionInfo& info, bool back, bool immediate, bool show);

private:
    void Fade(TransitionInfo& info, float duration, bool show);
    void Swipe(TransitionInfo& info, float duration, bool back, bool show);
    void listenForAdsInitialized();
    void stopListeningForAdsInitialized();
    void OnAdsInitialized();
    bool registeredProvider_ = false;
    engine::Ref<MobileAdsManager> adsListenedTo_;
    int adsInitializedListener_ = 0;
};

}  // namespace game
