#pragma once
// The settings popup: switches for sound effects, music and vibration, the language choice
// (English, Turkish, Spanish), the two social-page buttons, the contact-us button and the app
// version. The switches show the sound manager's saved values and change them; the language
// choice goes through GameManager.changeLanguage and is kept by the localisation package.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "game/ui/popups/Popup.h"

namespace engine {
class Image;
class Text;
}

namespace game {

class ToggleSlider;

class SettingsPopup : public Popup {
public:
    engine::Ref<ToggleSlider> musicToggle;
    engine::Ref<ToggleSlider> soundToggle;
    engine::Ref<ToggleSlider> vibrationToggle;
    engine::Ref<engine::Text> txtVersion;
    // The maker's pages on the two social networks, each with its Turkish-language address.
    std::string fbPageUrl;
    std::string fbPageUrlTurkish;
    std::string instPageUrl;
    std::string instPageUrlTurkish;
    // The language buttons in position order; the current language's wears the chosen colour.
    std::vector<engine::Ref<engine::Image>> languageButtons;
    engine::Color languageChosenColor = engine::Color(0.48f, 0.38f, 1.0f, 1);
    engine::Color languageOtherColor = engine::Color(0.35f, 0.34f, 0.44f, 1);

    void OnMusicValueChanged(bool isOn);
    void OnSoundEffectsValueChanged(bool isOn);
    void onVibrationValueChanged(bool isOn);
    void OnLanguageChanged(int position);
    void onFBButtonClicked();
    void onInstButtonClicked();
    void onContactUsClicked();

    // The language name of a position of the language choice: 1 Turkish, 2 Spanish, else English.
    static std::string LanguageAt(int position);
    // Tints the language buttons: the current language's in the chosen colour, the others not.
    void ShowChosenLanguage();

    void visit(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnShowing(const std::optional<PopupData>& inData) override;

private:
    void firstStart();
    bool firstStartDone_ = false;
};

}  // namespace game
