// The settings popup, the language choice and the gameplay tutorial in the real game, headless,
// driven as a player does: controls are found in the UI dump and tapped at their centre.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/platform/App.h"
#include "engine/services/Haptics.h"
#include "engine/services/Localization.h"
#include "engine/services/SdkLog.h"
#include "engine/services/SocialSdk.h"
#include "engine/ui/Image.h"
#include "engine/ui/SoftMask.h"
#include "engine/ui/Text.h"
#include "game/autoplay/HeadlessSession.h"
#include "game/core/GameManager.h"
#include "game/menus/SettingsPopup.h"
#include "game/menus/ToggleSlider.h"
#include "game/runner/RootController.h"
#include "game/services/SoundManager.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/tutorial/TutorialManager.h"
#include "support/Files.h"
#include "support/FirstStart.h"
#include "support/LogCapture.h"
#include "support/UiDumpDriver.h"

namespace {

// A returning player: the tutorial seen, some progress and coins.
const char* kReturning =
    R"({"game_manager":{"last_level_completed":2,"num_coins":345,"num_levels_till_next_ad":3,"user_rated":false},)"
    R"("tutorial_manager":{"gameplayCompleted":true}})";

// A new player who has answered the consent question and nothing else.
const char* kConsentGiven = R"({"mobile_ads_manager":{"ads_removed":false,"consent_status":1}})";

// One run of the game, from start to the end of the object's scope. The constructor loads the main
// scene, so the files in the data directory must be written before a Game is made. Tests that
// check a restart put two of these in separate scopes over the same directory. Pointers taken from
// the session's world or the popup manager belong to that run and must not be used after it.
struct Game {
    game::HeadlessSession session;
    Game() {
        EXPECT_TRUE(session.loadMainScene());
        seconds(1.5);  // the level is built, the home screen shown
    }
    // Converts to frames at 60 per second. Adding 0.5 rounds to the nearest frame, so a product
    // such as 0.3 * 60 that lands just below 18 isn't cut to 17.
    void seconds(double s) { session.frames(static_cast<int>(s * 60 + 0.5)); }
    // The dumped element at `path`, or a null node.
    engine::Json element(const std::string& path) {
        engine::Json e = uidump::find(session.world(), path);
        // The failure is recorded without stopping the test, so callers have to cope with the null
        // node; tap returns early on it.
        if (e.is_null()) ADD_FAILURE() << path << " is not in the UI dump";
        return e;
    }
    // A tap on the home screen's play area: play begins, the runner waits for the first drag.
    void startPlay() {
        tap("Menus/Screens/main/TapArea", 0.5f, 0.3f);
        seconds(0.3);
    }
    // Taps the element at `path`, at the fraction (fx, fy) of its rectangle; it must take input.
    void tap(const std::string& path, float fx = 0.5f, float fy = 0.5f) {
        engine::Json e = element(path);
        if (e.is_null()) return;
        EXPECT_TRUE(uidump::tappable(e)) << e.dump();
        const engine::Vec2 at = uidump::at(e, fx, fy);
        // Press and release each get a frame of their own, so the UI handles them as two separate
        // events. The finger never moves in between, which makes this a tap and not a drag.
        session.pointerDown(at);
        session.frame();
        session.pointerUp(at);
        session.frame();
    }
    void openSettings() {
        tap("Menus/Screens/main/Entries/SettingsEntry");
        seconds(0.5);
    }
    std::string text(const std::string& path) {
        // Reads the Text component straight from the world instead of the UI dump. A missing
        // object or component gives a marker string holding the path, so a failed comparison names
        // what wasn't found.
        engine::GameObject* g = session.world().find(path);
        engine::Text* t = g ? g->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    game::Popup* popup(const std::string& id) { return game::PopupManager::Instance()->GetPopupById(id); }
};

// Looks for one logged SDK call by comparing the whole entry as compact JSON: key order, spacing
// and every parameter must match. It searches all entries returned by the log, so it tells that
// the call was made, not when or how often.
bool hasAnalytics(const std::string& compact) {
    for (auto& l : engine::SdkLog::readAll())
        if (l.dump() == compact) return true;
    return false;
}

// Effect sounds the sound manager holds right now.
int effectSources() {
    game::SoundManager* s = game::SoundManager::Instance();
    int n = 0;
    for (int i = 0; i < s->gameObject()->childCount(); ++i) {
        const std::string& name = s->gameObject()->child(i)->name;
        // A playing sound is recognised by its child object's name, "sound_" plus the id. The type
        // check leaves out sounds that aren't effects, so music that is still playing doesn't
        // count.
        for (const auto& info : s->soundInfos)
            if (info.type == game::SoundType::SoundEffect && name == "sound_" + info.id) ++n;
    }
    return n;
}

}  // namespace

TEST(SettingsScenario, SoundEffectsSwitchedOffStayOffForTheRunAndTheNextStart) {
    TempDataDir data;
    std::ofstream(data.file("save.json")) << kReturning;
    answerFirstStart(data.path);
    {
        Game g;
        g.openSettings();
        ASSERT_EQ(g.popup("settings")->state, game::Popup::State::Shown);
        auto* sound = g.session.world().find("Popups/settings/Box/SoundToggle")->getComponent<game::ToggleSlider>();
        ASSERT_TRUE(sound->IsOn);
        g.tap("Popups/settings/Box/SoundToggle", 0.2f);  // the left half of a switch that is on
        g.seconds(0.5);
        EXPECT_FALSE(sound->IsOn);
        // The switch, the manager and the analytics entry are checked separately: the tap has to
        // reach all three. A score of 0 stands for off.
        EXPECT_FALSE(game::SoundManager::Instance()->IsSoundEffectsOn());
        EXPECT_TRUE(hasAnalytics(R"({"sdk":"analytics","call":"progression","status":"Start","p1":"is_on","score":0})"));
        // The social call is expected only when that SDK was initialised in this run.
        if (engine::SocialSdk::isInitialized())
            EXPECT_TRUE(hasAnalytics(R"({"sdk":"social","call":"logAppEvent","name":"settings_audio_changed","params":{"is_on":0}})"));

        // Close the popup and play: no effect sound plays for the rest of the run.
        g.tap("Popups/settings/Box/BtnClose");
        g.seconds(0.5);
        // Asking for effects directly shows that the manager itself refuses them, whatever part of
        // the game makes the request.
        game::SoundManager::Instance()->Play("pickup_item");
        game::SoundManager::Instance()->Play("level_completed");
        EXPECT_EQ(effectSources(), 0);
        g.session.pointerDown({540, 500});
        g.session.frame();
        int most = 0;
        // Ten seconds of play with the finger held down, swaying between 543 and 537 every 60
        // frames so that the run keeps receiving drag input. The highest count is kept because an
        // effect that starts and ends between two looks at the final state would otherwise be
        // missed.
        for (int i = 0; i < 600; ++i) {
            g.session.pointerMove({540.0f + (i % 120 < 60 ? 3.0f : -3.0f), 500});
            g.session.frame();
            most = std::max(most, effectSources());
        }
        EXPECT_EQ(most, 0);
    }
    // Read after the first run has ended, so this is the state the second run starts from.
    EXPECT_NE(readFile(data.file("save.json")).find(R"("is_sound_effects_on":false)"), std::string::npos);
    {
        Game g;
        // Checked before the settings are opened: the saved value must be applied at start, not by
        // the popup. The music switch below must still be on, since the two are saved
        // independently.
        EXPECT_FALSE(game::SoundManager::Instance()->IsSoundEffectsOn());
        g.openSettings();
        EXPECT_FALSE(g.session.world().find("Popups/settings/Box/SoundToggle")->getComponent<game::ToggleSlider>()->IsOn);
        EXPECT_TRUE(g.session.world().find("Popups/settings/Box/MusicToggle")->getComponent<game::ToggleSlider>()->IsOn);
    }
}

TEST(SettingsScenario, TheVibrationSwitchIsKeptForTheNextStart) {
    TempDataDir data;
    std::ofstream(data.file("save.json")) << kReturning;
    answerFirstStart(data.path);
    {
        Game g;
        g.openSettings();
        // A switch that is on turns off only from its left half, hence the tap at 0.2 of the
        // width; the default centre would not show which half was meant.
        g.tap("Popups/settings/Box/VibrationToggle", 0.2f);
        g.seconds(0.5);
        EXPECT_FALSE(engine::Haptics::isActive());
        EXPECT_TRUE(hasAnalytics(R"({"sdk":"analytics","call":"progression","status":"Start","p1":"is_on","score":0})"));
    }
    EXPECT_NE(readFile(data.file("save.json")).find(R"("is_vibration_on":false)"), std::string::npos);
    {
        Game g;
        EXPECT_FALSE(engine::Haptics::isActive()) << "seeded from the saved switch at start";
        g.openSettings();
        EXPECT_FALSE(g.session.world().find("Popups/settings/Box/VibrationToggle")->getComponent<game::ToggleSlider>()->IsOn);
    }
    // Haptics keeps its state in statics that outlive the Game, so the switched-off value must not
    // reach later tests.
    engine::Haptics::reset();
}

TEST(SettingsScenario, TurkishShowsAtOnceAndAfterARestartAndKeepsCoinsAndProgress) {
    TempDataDir data;
    std::ofstream(data.file("save.json")) << kReturning;
    answerFirstStart(data.path);
    const std::string tapText = "Menus/Screens/main/TapArea/TxtTapToPlay";
    const std::string entryLabel = "Menus/Screens/main/Entries/SettingsEntry/Label";
    {
        Game g;
        EXPECT_EQ(g.text(tapText), "DRAG TO PLAY");
        g.openSettings();
        // The number in the button's name is its index in languageButtons: Lang0 is English and
        // Lang1 Turkish.
        g.tap("Popups/settings/Box/Lang1");
        g.seconds(0.5);
        EXPECT_EQ(engine::Localization::currentLanguage(), "Turkish");
        // The home screen lies under the open popup and is translated in place, without a reload
        // or a restart.
        EXPECT_EQ(g.text(tapText), "OYNAMAK İÇİN SÜRÜKLE");
        EXPECT_EQ(g.text(entryLabel), "AYARLAR");
        EXPECT_EQ(g.popup("settings")->state, game::Popup::State::Shown) << "the choice keeps the settings open";
        EXPECT_EQ(g.text("Popups/settings/Box/Title"), "AYARLAR") << "the popup itself speaks the new language";
        // The chosen language's button stands out from the others.
        auto* settings = static_cast<game::SettingsPopup*>(g.popup("settings"));
        ASSERT_EQ(settings->languageButtons.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(settings->languageButtons[i]->color, i == 1 ? settings->languageChosenColor : settings->languageOtherColor) << i;
        g.tap("Popups/settings/Box/BtnClose");
        g.seconds(0.5);
        // The saved game held 345 coins and level 2; changing the language must leave both
        // untouched.
        EXPECT_EQ(game::GameManager::Instance()->NumCoins, 345);
        EXPECT_EQ(game::GameManager::Instance()->LastCompletedLevel, 2);
    }
    // The language has its own file, apart from save.json. The comparison covers the whole
    // content, including the closing line break.
    EXPECT_EQ(readFile(data.file("localisation.json")), "{\"language\":\"Turkish\"}\n");
    {
        Game g;
        EXPECT_EQ(engine::Localization::currentLanguage(), "Turkish");
        EXPECT_EQ(g.text(tapText), "OYNAMAK İÇİN SÜRÜKLE");
        EXPECT_EQ(game::GameManager::Instance()->NumCoins, 345);
        EXPECT_EQ(game::GameManager::Instance()->LastCompletedLevel, 2);
        // Back to English through the first language button; reopened, the popup shows the choice.
        g.openSettings();
        auto* settings = static_cast<game::SettingsPopup*>(g.popup("settings"));
        // On a fresh start the highlight has to come from the stored language, as no button has
        // been tapped in this run yet.
        EXPECT_EQ(settings->languageButtons[1]->color, settings->languageChosenColor);
        g.tap("Popups/settings/Box/Lang0");
        g.seconds(0.5);
        EXPECT_EQ(g.text(tapText), "DRAG TO PLAY");
        // The same popup object is still open, so the colours must change on the tap itself and
        // not only when it is next shown.
        EXPECT_EQ(settings->languageButtons[0]->color, settings->languageChosenColor);
        EXPECT_EQ(settings->languageButtons[1]->color, settings->languageOtherColor);
    }
    // The language is static as well; later tests expect to begin without a choice made here.
    engine::Localization::reset();
}

TEST(SettingsScenario, AFeedbackTextIsKeptOnTheDeviceAndThePlayerIsToldSo) {
    TempDataDir data;
    std::ofstream(data.file("save.json")) << kReturning;
    answerFirstStart(data.path);
    Game g;
    g.openSettings();
    g.tap("Popups/settings/Box/BtnContactUs");
    g.seconds(0.5);
    ASSERT_EQ(g.popup("contact_us")->state, game::Popup::State::Shown);
    EXPECT_TRUE(hasAnalytics(R"({"sdk":"analytics","call":"progression","status":"Start","p1":"referrer_name","p2":"settings"})"));
    if (engine::SocialSdk::isInitialized())
        EXPECT_TRUE(hasAnalytics(R"({"sdk":"social","call":"logAppEvent","name":"feedback_button_clicked","params":{"referrer_name":"settings"}})"));

    // An empty text: the send button does nothing.
    g.tap("Popups/contact_us/Box/BtnSend");
    EXPECT_TRUE(g.session.world().find("Popups/contact_us/Box/BtnSend")->activeSelf());
    EXPECT_FALSE(std::filesystem::exists(data.file("feedback.jsonl")));

    // Typed text is kept and the popup says where it went.
    g.tap("Popups/contact_us/Box/Input");
    g.session.world().input.queueText("Love the dresses");
    g.session.frame();
    g.tap("Popups/contact_us/Box/BtnSend");
    // Sending hides both the button and the field, so the same text can't be sent twice from this
    // view.
    EXPECT_FALSE(g.session.world().find("Popups/contact_us/Box/BtnSend")->activeSelf());
    EXPECT_FALSE(g.session.world().find("Popups/contact_us/Box/Input")->activeSelf());
    bool found = false;
    // The expected message goes through the translation table, so rewording it there doesn't break
    // the test.
    EXPECT_EQ(g.text("Popups/contact_us/Box/TxtResult"), engine::Localization::translate("contact_us_kept", found));
    const std::string kept = readFile(data.file("feedback.jsonl"));
    // Only the text field is looked for, which leaves room for other fields in the same record.
    EXPECT_NE(kept.find(R"("text":"Love the dresses")"), std::string::npos) << kept;
}

TEST(TutorialScenario, ANewPlayerSeesTheGameplayTutorialOnceAndAReturningPlayerNever) {
    TempDataDir data;
    // answerFirstStart is not used here because it also marks the tutorial as seen, and then it
    // would never open.
    std::ofstream(data.file("save.json")) << kConsentGiven;
    {
        Game g;
        game::Popup* tutorial = g.popup("tutorial");
        EXPECT_FALSE(tutorial->gameObject()->activeSelf()) << "not over the home screen: it waits for play";
        g.startPlay();
        ASSERT_TRUE(tutorial->gameObject()->activeSelf());
        EXPECT_EQ(tutorial->state, game::Popup::State::Shown);
        // While the tutorial is up, the hint is found under the popup instead of under HUD. It is
        // moved, not copied: once the tutorial closes, the same hint has to be back at its HUD
        // path and hidden.
        engine::GameObject* hint = g.session.world().find("Popups/tutorial/SteerHint");
        ASSERT_NE(hint, nullptr) << "the steering area is lifted above the dark layer";
        EXPECT_TRUE(hint->activeSelf());
        EXPECT_TRUE(g.session.world().find("Popups/tutorial/Mask")->getComponent<engine::SoftMask>()->hasHole());
        bool found = false;
        EXPECT_EQ(g.text("Popups/tutorial/Message/Text"), engine::Localization::translate("tutorial_gameplay", found));

        // The first drag in the steering area closes it and steers.
        g.session.pointerDown({540, 500});
        g.session.frame();
        // Thirty moves of 4 pixels take the finger from 540 to 656. That one gesture must do two
        // things: close the tutorial and start the run.
        for (int i = 0; i < 30; ++i) {
            g.session.pointerMove({540.0f + i * 4, 500});
            g.session.frame();
        }
        g.session.pointerUp({660, 500});
        g.seconds(0.5);
        ASSERT_NE(g.session.runner(), nullptr);
        EXPECT_TRUE(g.session.runner()->gameStarted) << "the same drag started the run";
        EXPECT_FALSE(tutorial->gameObject()->activeSelf());
        EXPECT_NE(g.session.world().find("HUD/SteerHint"), nullptr) << "put back where it was";
        EXPECT_FALSE(g.session.world().find("HUD/SteerHint")->activeSelf());
        // The game is still running here, so the flag has to be written when the tutorial closes,
        // without waiting for the session to end.
        EXPECT_NE(readFile(data.file("save.json")).find(R"("gameplayCompleted":true)"), std::string::npos);
    }
    {
        Game g;
        EXPECT_TRUE(game::TutorialManager::Instance()->gameplayCompleted);
        EXPECT_FALSE(g.popup("tutorial")->gameObject()->activeSelf());
    }
}

TEST(TutorialScenario, ATapOnTheDarkLayerAlsoClosesIt) {
    TempDataDir data;
    std::ofstream(data.file("save.json")) << kConsentGiven;
    Game g;
    g.startPlay();
    ASSERT_TRUE(g.popup("tutorial")->gameObject()->activeSelf());
    // A tap without any drag, near one end of the layer's height. Closing this way must count as
    // completed just like steering does.
    g.tap("Popups/tutorial/Mask", 0.5f, 0.9f);
    g.seconds(0.5);
    EXPECT_FALSE(g.popup("tutorial")->gameObject()->activeSelf());
    EXPECT_TRUE(game::TutorialManager::Instance()->gameplayCompleted);
}

// The finger that starts the level opens the tutorial and may never lift: holding still keeps the
// message up, steering with that same finger closes it.
TEST(TutorialScenario, TheFingerThatStartsPlayClosesItByDraggingWithoutLifting) {
    TempDataDir data;
    std::ofstream(data.file("save.json")) << kConsentGiven;
    Game g;
    engine::Json area = g.element("Menus/Screens/main/TapArea");
    ASSERT_FALSE(area.is_null());
    // The tap helper would lift the finger, so the point is worked out here and the press stays
    // down until the end of the test.
    const engine::Vec2 at = uidump::at(area, 0.5f, 0.3f);
    g.session.pointerDown(at);
    g.session.frame();
    for (int i = 1; i <= 4; ++i) {  // a small first drag starts the run
        g.session.pointerMove({at.x + i * 5.0f, at.y});
        g.session.frame();
    }
    // The finger rests 20 pixels from where it went down. Those first 20 pixels opened the
    // tutorial and must not also count as the steering that closes it.
    g.seconds(1.0);
    game::Popup* tutorial = g.popup("tutorial");
    ASSERT_NE(g.session.runner(), nullptr);
    EXPECT_TRUE(g.session.runner()->gameStarted);
    ASSERT_TRUE(tutorial->gameObject()->activeSelf()) << "the drag that started the run opened it";
    EXPECT_EQ(tutorial->state, game::Popup::State::Shown) << "holding still keeps it up";
    // Continues from the resting point without a jump: offsets run from 26 to 260 pixels, and the
    // later release happens at that same 260.
    for (int i = 1; i <= 40; ++i) {
        g.session.pointerMove({at.x + 20.0f + i * 6.0f, at.y});
        g.session.frame();
    }
    g.seconds(0.5);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf()) << "a steering drag closes it";
    EXPECT_TRUE(game::TutorialManager::Instance()->gameplayCompleted);
    // Lifting comes after the checks, which proves that the drag alone closed the tutorial.
    g.session.pointerUp({at.x + 260.0f, at.y});
    g.session.frame();
}

TEST(SettingsScenario, TheSocialPagesOpenInTheBrowserAndRatingIsRemembered) {
    TempDataDir data;
    std::ofstream(data.file("save.json")) << kReturning;
    answerFirstStart(data.path);
    {
        // Made before the Game so that it captures log lines from the start of the run.
        LogCapture log;
        Game g;
        g.openSettings();
        g.tap("Popups/settings/Box/BtnFacebook");
        EXPECT_EQ(engine::App::lastOpenedURL(), "https://www.facebook.com/fabricdashgame");
        EXPECT_TRUE(log.has("[App] Open link: https://www.facebook.com/fabricdashgame"));
        g.tap("Popups/settings/Box/BtnInstagram");
        EXPECT_EQ(engine::App::lastOpenedURL(), "https://www.instagram.com/fabricdashgame");
        EXPECT_TRUE(hasAnalytics(R"({"sdk":"analytics","call":"progression","status":"Start","p1":"referrer_name","p2":"settings"})"));

        // In Turkish the Turkish pages.
        g.tap("Popups/settings/Box/Lang1");
        g.seconds(0.5);
        g.tap("Popups/settings/Box/BtnFacebook");
        EXPECT_EQ(engine::App::lastOpenedURL(), "https://www.facebook.com/fabricdashgame.tr");

        // Rate us: the store page, and the saved flag.
        g.tap("Popups/settings/Box/BtnRateUs");
        g.seconds(0.5);
        ASSERT_EQ(g.popup("rate_us")->state, game::Popup::State::Shown);
        // The language is still Turkish here, so the store's name has to appear in the translated
        // message too.
        EXPECT_NE(g.text("Popups/rate_us/Box/TxtMessage").find("Google Play"), std::string::npos);
        g.tap("Popups/rate_us/Box/BtnRate");
        EXPECT_EQ(engine::App::lastOpenedURL(), "market://details?id=com.fabricdash.game");
        // No waiting after the tap: its two frames are enough for the popup to leave the Shown
        // state.
        EXPECT_NE(g.popup("rate_us")->state, game::Popup::State::Shown);
    }
    // The save began with user_rated false, so true can only come from the tap on the rate button.
    EXPECT_NE(readFile(data.file("save.json")).find(R"("user_rated":true)"), std::string::npos);
    engine::Localization::reset();
}
