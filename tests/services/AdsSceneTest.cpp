/*
 * Runs the main scene headlessly and checks how the ads code acts on saved data: a refused
 * interstitial must not hold up a retry, and a consent answer must start the ads and outlast the
 * run. Each test makes its temporary data directory first, then the log capture, then the scene
 * run. Destruction goes the other way, so the world quits while the directory and the capture
 * still exist. Results are read from the log, the SDK call log, the live managers and the save
 * file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/services/SdkLog.h"
#include "engine/services/SocialSdk.h"
#include "engine/ui/Button.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/services/MobileAdsManager.h"
#include "game/ui/popups/Popup.h"
#include "support/LogCapture.h"


namespace {

// The shipped main scene, stepped at 60 frames a second.
struct MainRun {
    engine::World world;
    MainRun() {
        game::DispatcherHelper::CreateInstance();
        // EXPECT rather than ASSERT, because ASSERT returns from the enclosing function and gtest
        // doesn't allow that in a constructor.
        EXPECT_TRUE(world.scenes.loadScene("MainScene"));
    }
    ~MainRun() { world.applicationQuit(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
    }
};

// A line with no "call" entry reads as "" and is not counted.
int levelStarts(const std::vector<engine::Json>& lines) {
    int n = 0;
    for (auto& l : lines)
        if (l.value("call", "") == "levelStarted") ++n;
    return n;
}

}  // namespace

TEST(AdsScene, ARetryAsksForAnInterstitialAndRestartsAtOnceWhenItIsRefused) {
    TempDataDir data;
    // Consent was given on an earlier run; the ad counter has run down.
    std::ofstream(data.file("save.json"))
        << R"({"mobile_ads_manager":{"ads_removed":false,"consent_status":1},)"
           R"("game_manager":{"last_level_completed":-1,"num_coins":100,"num_levels_till_next_ad":1,"user_rated":false}})";
    LogCapture log;
    MainRun run;
    run.frames(13);
    game::MobileAdsManager* ads = game::MobileAdsManager::Instance();
    game::GameManager* gm = game::GameManager::Instance();
    ASSERT_TRUE(ads && gm);
    EXPECT_TRUE(log.has("[MobileAdsManager] Consent type is set to: Personalized"));
    EXPECT_TRUE(ads->IsInitialized());
    // The saved 1 has already dropped to 0 in these 13 frames; the restart below takes it on to
    // -1.
    EXPECT_EQ(gm->NumLevelsTillNextAd, 0);
    gm->NextAdAt = 0;  // as if the wait between ads had passed

    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_FAILED, game::EventParam());
    // 61 frames at 1/60 s is just over one second.
    run.frames(61);
    engine::GameObject* retry = run.world.find("HUD/BtnRetry");
    ASSERT_TRUE(retry && retry->activeInHierarchy());
    // Taken before the press, so the check below compares a difference and earlier level starts
    // don't matter.
    const int startsBefore = levelStarts(engine::SdkLog::readAll());
    retry->getComponent<engine::Button>()->press();
    EXPECT_TRUE(log.has("[AdMob] Showing interstitial ad"));
    EXPECT_TRUE(log.has("[AdMob] Cannot show interstitial ad, network handler has not been initialized"));
    EXPECT_EQ(gm->NumLevelsTillNextAd, -1);  // the refused ad reset nothing; the restart counted
    run.frames(40);
    EXPECT_EQ(levelStarts(engine::SdkLog::readAll()), startsBefore + 1);
    EXPECT_FALSE(retry->activeSelf());
}

TEST(AdsScene, AFreshStartAsksForConsentAndTheAnswerStartsTheAds) {
    for (int answer : {0, 1}) {
        TempDataDir data;
        {
            LogCapture log;
            MainRun run;
            run.frames(2);
            EXPECT_TRUE(log.has("[MobileAdsManager] User location: Unknown"));
            engine::GameObject* popup = run.world.find("Popups/consent");
            ASSERT_NE(popup, nullptr);
            EXPECT_TRUE(popup->activeSelf());
            EXPECT_EQ(popup->getComponent<game::Popup>()->state, game::Popup::State::Showing);
            game::MobileAdsManager* ads = game::MobileAdsManager::Instance();
            ASSERT_NE(ads, nullptr);
            EXPECT_FALSE(ads->IsInitialized());
            run.frames(30);
            engine::GameObject* button = run.world.find(answer == 1 ? "Popups/consent/Box/BtnYes" : "Popups/consent/Box/BtnNo");
            ASSERT_NE(button, nullptr);
            button->getComponent<engine::Button>()->press();
            EXPECT_TRUE(ads->IsInitialized());
            EXPECT_EQ(ads->ConsentStatus(), answer == 1 ? game::ConsentType::Personalized : game::ConsentType::NonPersonalized);
            run.frames(30);
            EXPECT_FALSE(popup->activeSelf());  // the answer closed it
        }
        // Read only after the block above has closed, when the first run has quit.
        std::ifstream in(data.file("save.json"));
        std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Matches exact text: key order, no spaces, and the status as the last entry. Yes (1) is
        // saved as 1, no (0) as 2.
        EXPECT_NE(saved.find(R"("mobile_ads_manager":{"ads_removed":false,"consent_status":)" + std::to_string(answer == 1 ? 1 : 2) + "}"),
                  std::string::npos)
            << saved;
        LogCapture log;
        // Same data directory as the first run, so this start finds the saved answer and must not
        // ask again, whichever answer it was.
        MainRun again;
        again.frames(2);
        EXPECT_FALSE(again.world.find("Popups/consent")->activeSelf());
        EXPECT_FALSE(log.contains("checking is user is in EEA"));
        EXPECT_TRUE(game::MobileAdsManager::Instance()->IsInitialized());
    }
}
