/*
 * Connects the settings switches, language buttons and links to the services behind them. The
 * switches are first set from saved values and only then given handlers, which pass each change on
 * to the sound manager and report it to analytics. Language buttons and links arrive as named
 * reactions from content, and the button colours are worked out again from the current language on
 * each showing and after each change.
 */
#include "game/menus/SettingsPopup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ReactionList.h"
#include "engine/platform/App.h"
#include "engine/services/Haptics.h"
#include "engine/services/Localization.h"
#include "engine/services/LocalizeParams.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/foundation/GameConstants.h"
#include "game/menus/ToggleSlider.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(SettingsPopup);

namespace {
// Operations for the popup's buttons in content; the language buttons pass their position.
const bool operations = [] {
    using engine::GameObject;
    using engine::Json;
    // The first argument is the button's position, so [1] picks Turkish. A missing or non-numeric
    // argument counts as 0, which is English.
    engine::ReactionList::define("SettingsPopup.OnLanguageChanged", [](GameObject& g, const Json& args) {
        if (auto* p = g.getComponentInParent<SettingsPopup>()) p->OnLanguageChanged(!args.empty() && args[0].is_number() ? args[0].get<int>() : 0);
    });
    engine::ReactionList::define("SettingsPopup.onFBButtonClicked", [](GameObject& g, const Json&) {
        if (auto* p = g.getComponentInParent<SettingsPopup>()) p->onFBButtonClicked();
    });
    engine::ReactionList::define("SettingsPopup.onInstButtonClicked", [](GameObject& g, const Json&) {
        if (auto* p = g.getComponentInParent<SettingsPopup>()) p->onInstButtonClicked();
    });
    engine::ReactionList::define("SettingsPopup.onContactUsClicked", [](GameObject& g, const Json&) {
        if (auto* p = g.getComponentInParent<SettingsPopup>()) p->onContactUsClicked();
    });
    return true;
}();

void sendSwitchEvent(const char* eventName, bool isOn) { AnalyticsManager::sendEvent(eventName, "is_on", isOn ? 1 : 0); }
void sendSettingsEvent(const char* eventName) { AnalyticsManager::sendEvent(eventName, "referrer_name", std::string("settings")); }
}  // namespace

void SettingsPopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("musicToggle", musicToggle);
    f("soundToggle", soundToggle);
    f("vibrationToggle", vibrationToggle);
    f("txtVersion", txtVersion);
    f("fbPageUrl", fbPageUrl);
    f("fbPageUrlTurkish", fbPageUrlTurkish);
    f("instPageUrl", instPageUrl);
    f("instPageUrlTurkish", instPageUrlTurkish);
    f("languageButtons", languageButtons);
    f("languageChosenColor", languageChosenColor);
    f("languageOtherColor", languageOtherColor);
}

// A switch reports its default state to whoever listens when it starts, so the popup sets and
// subscribes the switches only once every one of them has started: the saved values then win.
void SettingsPopup::Start() {
    // Tried here and again each frame from Update, because a switch may start later than the
    // popup. The flag makes the set-up happen once.
    if (!firstStartDone_) firstStart();
}

void SettingsPopup::Update() {
    if (!firstStartDone_) firstStart();
}

void SettingsPopup::firstStart() {
    // One switch that has not started puts off the whole set-up until the next try; a switch that
    // is not set in content is not waited for.
    for (ToggleSlider* t : {musicToggle.get(), soundToggle.get(), vibrationToggle.get()})
        if (t && !t->started()) return;
    firstStartDone_ = true;
    SoundManager* sound = SoundManager::Instance();
    // Without a sound manager, vibration takes the haptics library's present state, while sound
    // and music below count as on.
    const bool vibrationOn = sound ? sound->IsVibrationOn() : engine::Haptics::isActive();
    // Values go in before the handlers are attached, so filling the switches neither reaches these
    // handlers nor sends analytics events.
    if (ToggleSlider* t = soundToggle.get()) t->SetToggle(sound ? sound->IsSoundEffectsOn() : true, false);
    if (ToggleSlider* t = musicToggle.get()) t->SetToggle(sound ? sound->IsMusicOn() : true, false);
    if (ToggleSlider* t = vibrationToggle.get()) t->SetToggle(vibrationOn, false);
    // Brings the haptics library in line with the saved choice, which until now may have reached
    // only the switch.
    engine::Haptics::setActive(vibrationOn);

    engine::Ref<SettingsPopup> self(this);
    // Assigns the switch's single callback, replacing one set earlier. The handler is called
    // through a Ref, so a switch that outlives the popup calls nothing.
    auto subscribe = [&](ToggleSlider* t, void (SettingsPopup::*handler)(bool)) {
        if (t) t->OnValueChanged = [self, handler](bool on) {
            if (SettingsPopup* p = self.get()) (p->*handler)(on);
        };
    };
    subscribe(soundToggle.get(), &SettingsPopup::OnSoundEffectsValueChanged);
    subscribe(musicToggle.get(), &SettingsPopup::OnMusicValueChanged);
    subscribe(vibrationToggle.get(), &SettingsPopup::onVibrationValueChanged);

    // The version fills the {VERSION} of the localised text when there is one, so it follows the language.
    if (engine::Text* version = txtVersion.get()) {
        // Text without localisation parameters gets the bare version as its whole content.
        if (auto* params = version->gameObject()->getComponent<engine::LocalizeParams>())
            params->setParameterValue("VERSION", engine::App::version());
        else version->text = engine::App::version();
    }
}

void SettingsPopup::OnSoundEffectsValueChanged(bool isOn) {
    if (SoundManager* sound = SoundManager::Instance()) sound->SetSoundTypeOnOff(SoundType::SoundEffect, isOn);
    sendSwitchEvent("settings_audio_changed", isOn);
}

void SettingsPopup::OnMusicValueChanged(bool isOn) {
    if (SoundManager* sound = SoundManager::Instance()) sound->SetSoundTypeOnOff(SoundType::Music, isOn);
    sendSwitchEvent("settings_music_changed", isOn);
}

// The switch is kept in the sound manager's saved "is_vibration_on" as well as set on the haptics
// library, so the choice outlives the run.
void SettingsPopup::onVibrationValueChanged(bool isOn) {
    // The haptics library is set directly only when there is no sound manager to take the choice,
    // and then nothing here saves it.
    if (SoundManager* sound = SoundManager::Instance()) sound->SetVibrationOnOff(isOn);
    else engine::Haptics::setActive(isOn);
    sendSwitchEvent("settings_vibration_changed", isOn);
}

// Turns a button's position into a language name. The order must match `languageButtons` and the
// positions passed from content; any other number, negative ones included, gives English.
std::string SettingsPopup::LanguageAt(int position) {
    switch (position) {
        case 1: return "Turkish";
        case 2: return "Spanish";
        default: return "English";
    }
}

// The popup stays open on the new language, so the player sees the choice take effect at once.
void SettingsPopup::OnLanguageChanged(int position) {
    const std::string language = LanguageAt(position);
    // A language with no translations loaded is refused before anything changes, so the old
    // language and its highlighted button stay.
    if (!engine::Localization::hasLanguage(language)) return;
    // The game manager is preferred for the change; the localisation service is called directly
    // only without one.
    if (GameManager* manager = GameManager::Instance()) manager->changeLanguage(language);
    else engine::Localization::chooseLanguage(language);
    // Colours come from the language now in force and not from the position clicked, so this has
    // to follow the change.
    ShowChosenLanguage();
}

void SettingsPopup::OnShowing(const std::optional<PopupData>&) { ShowChosenLanguage(); }

void SettingsPopup::ShowChosenLanguage() {
    const std::string& current = engine::Localization::currentLanguage();
    // Every button is recoloured, not just the chosen one, which also clears the old highlight.
    // With Spanish current, index 2 gets the chosen colour and 0 and 1 the other.
    for (size_t i = 0; i < languageButtons.size(); ++i)
        if (engine::Image* button = languageButtons[i].get())
            button->color = LanguageAt(static_cast<int>(i)) == current ? languageChosenColor : languageOtherColor;
}

void SettingsPopup::onFBButtonClicked() {
    const bool turkish = engine::Localization::currentLanguage() == "Turkish";
    // The Turkish page is used only when that language is current and its address is filled in;
    // otherwise the general one opens.
    engine::App::openURL(turkish && !fbPageUrlTurkish.empty() ? fbPageUrlTurkish : fbPageUrl);
    sendSettingsEvent("fb_button_clicked");
}

void SettingsPopup::onInstButtonClicked() {
    const bool turkish = engine::Localization::currentLanguage() == "Turkish";
    engine::App::openURL(turkish && !instPageUrlTurkish.empty() ? instPageUrlTurkish : instPageUrl);
    sendSettingsEvent("inst_button_clicked");
}

void SettingsPopup::onContactUsClicked() {
    // The contact popup is asked for by its id while this one is not told to hide. The event is
    // sent even when there is no popup manager.
    if (PopupManager* popups = PopupManager::Instance()) popups->Show(std::string(GameConstants::nameOf(GameConstants::PopupId::contact_us)));
    sendSettingsEvent("feedback_button_clicked");
}

}  // namespace game
