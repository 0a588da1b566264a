/*
 * Checks the rules an ad handler applies between a caller's request and the network behind it. A
 * fake adapter derives from the handler base and writes down the network calls it receives. The
 * tests set flags and states by hand, make a request or send a notification, then compare the
 * return value, the captured log, the recorded calls and the raised events. Requests go down
 * through the Do methods, and results come back through the Notify methods, which move the
 * interstitial and reward states. The last test puts the two shipped adapters through the same
 * refusals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/services/SdkLog.h"
#include "engine/services/SocialSdk.h"
#include "game/services/AdMobNetworkHandler.h"
#include "game/services/AdNetworkHandler.h"
#include "game/services/MoPubNetworkHandler.h"
#include "support/LogCapture.h"

using game::AdNetworkHandler;
using game::AdState;

namespace {

// An adapter whose network is ready at once; it records the network calls the base makes.
class FakeNetwork : public AdNetworkHandler {
public:
    // Filled in call order. The tests mostly compare the whole vector, so an extra, missing or
    // reordered network call fails them. LogTag and the two banner getters leave no entry, so they
    // can be called without upsetting the counts.
    std::vector<std::string> calls;
    // Sets the flags directly instead of going through Initialize, so a new fake starts with no
    // recorded calls and passes the readiness and ad type checks.
    FakeNetwork() {
        isInitialized = true;
        bannerAdsEnabled = interstitialAdsEnabled = rewardAdsEnabled = true;
    }

protected:
    std::string LogTag() const override { return "Fake"; }
    // Records the call but leaves isInitialized alone. A test that needs the handler ready after
    // Initialize has to set the flag itself.
    void DoInitialize() override { calls.push_back("DoInitialize"); }
    void DoLoadBannerAd() override { calls.push_back("DoLoadBannerAd"); }
    void DoShowBannerAd() override { calls.push_back("DoShowBannerAd"); }
    void DoHideBannerAd() override { calls.push_back("DoHideBannerAd"); }
    void DoLoadInterstitialAd() override { calls.push_back("DoLoadInterstitialAd"); }
    void DoShowInterstitialAd() override { calls.push_back("DoShowInterstitialAd"); }
    void DoLoadRewardAd() override { calls.push_back("DoLoadRewardAd"); }
    void DoShowRewardAd() override { calls.push_back("DoShowRewardAd"); }
    void DoAdsRemoved() override { calls.push_back("DoAdsRemoved"); }
    void ConsentStatusUpdated() override { calls.push_back("ConsentStatusUpdated"); }
    // A height other than 0, so a test can tell the adapter's answer from the 0 the base gives
    // while the network is not ready.
    float DoGetBannerHeightInPixels() override { return 42; }
    game::BannerPosition DoGetBannerPosition() override { return game::BannerPosition::TopLeft; }
};

// Turns every SDK record logged so far into text. The list is cumulative, so callers compare its
// size before and after a step rather than expecting an absolute count.
std::vector<std::string> sdkLines() {
    std::vector<std::string> out;
    for (auto& l : engine::SdkLog::readAll()) out.push_back(l.dump());
    return out;
}

}  // namespace

// One table drives both ad types, each on a new handler whose state is forced to the row's value.
// The other type stays at its initial state, so it cannot be the reason for a refusal.
TEST(AdNetworkHandler, ShowRequestsFollowTheStateOfTheirType) {
    // A null line means that no further log text is checked for that row. networkCall is the
    // middle of a recorded name: "Load" becomes DoLoadInterstitialAd or DoLoadRewardAd, depending
    // on the half of the test that uses it.
    struct Case {
        AdState state;
        const char* interstitialLine;
        const char* rewardLine;
        bool shows;
        const char* networkCall;
    };
    // Only Loaded shows. None also reaches the network, but with a load: the show returns false
    // and the caller has to ask again once an ad is there. The other four states refuse without
    // any network call.
    const Case cases[] = {
        {AdState::None, "[Fake] Interstitial ad will not show because there is no loaded interstitial ad to show, loading one now",
         "[Fake] Reward ad will not show because there is no loaded reward ad to show, loading one now", false, "Load"},
        {AdState::Loading,
         "[Fake] Interstitial ad will not show because there is no loaded interstitial ad to show, the interstitial ad is currently being loaded",
         "[Fake] Reward ad will not show because there is no loaded reward ad to show, the reward ad is currently being loaded", false, ""},
        {AdState::Loaded, nullptr, nullptr, true, "Show"},
        {AdState::Showing, "[Fake] Interstitial ad is about to show", "[Fake] Reward ad is about to show", false, ""},
        {AdState::Shown, "[Fake] Interstitial ad is already showing", "[Fake] Reward ad is already showing", false, ""},
        {AdState::Wait, "[Fake] Interstitial ad will not show because the AdState is set to Wait",
         "[Fake] Reward ad will not show because the AdState is set to Wait", false, ""},
    };
    for (const Case& c : cases) {
        const std::string state = game::adStateName(c.state);
        {
            LogCapture log;
            FakeNetwork n;
            n.InterstitialAdState = c.state;
            EXPECT_EQ(n.ShowInterstitialAd(), c.shows) << state;
            EXPECT_TRUE(log.has("[Fake] Showing interstitial ad")) << state;
            if (c.interstitialLine) EXPECT_TRUE(log.has(c.interstitialLine)) << state;
            std::vector<std::string> expected;
            // The dereference reads the first character, so a row without a network call leaves
            // the expected list empty and the handler must have called nothing. For Loaded the
            // list is exactly DoShowInterstitialAd.
            if (*c.networkCall) expected.push_back(std::string("Do") + c.networkCall + "InterstitialAd");
            EXPECT_EQ(n.calls, expected) << state;
            EXPECT_EQ(n.InterstitialAdState, c.state) << state;  // only the network's reports move it
        }
        {
            // The reward half has its own capture and its own handler, so neither log lines nor
            // recorded calls from the interstitial half can satisfy these checks.
            LogCapture log;
            FakeNetwork n;
            n.RewardAdState = c.state;
            EXPECT_EQ(n.ShowRewardAd(), c.shows) << state;
            EXPECT_TRUE(log.has("[Fake] Showing reward ad")) << state;
            if (c.rewardLine) EXPECT_TRUE(log.has(c.rewardLine)) << state;
            std::vector<std::string> expected;
            if (*c.networkCall) expected.push_back(std::string("Do") + c.networkCall + "RewardAd");
            EXPECT_EQ(n.calls, expected) << state;
        }
    }
}

// Both directions of the block are tried for Showing and for Shown. The requested type is Loaded
// each time, a state that would otherwise show, so the other type's state is the only thing left
// to refuse it.
TEST(AdNetworkHandler, OneAdTypeShowingBlocksTheOther) {
    for (AdState showing : {AdState::Showing, AdState::Shown}) {
        LogCapture log;
        FakeNetwork n;
        n.InterstitialAdState = AdState::Loaded;
        n.RewardAdState = showing;
        EXPECT_FALSE(n.ShowInterstitialAd());
        EXPECT_TRUE(log.has("[Fake] Interstitial ad will not show because the reward ad is showing"));
        // Swaps the roles: the reward ad becomes the loaded one and the interstitial takes the
        // blocking state. The handler is kept, so the empty call list at the end covers both
        // attempts.
        n.RewardAdState = AdState::Loaded;
        n.InterstitialAdState = showing;
        EXPECT_FALSE(n.ShowRewardAd());
        EXPECT_TRUE(log.has("[Fake] Reward ad will not show because the interstitial ad is showing"));
        EXPECT_TRUE(n.calls.empty());
    }
}

// Compares the complete log of each sequence, not single lines, which pins both the order of the
// checks and that a refusal stops before the later ones.
TEST(AdNetworkHandler, ChecksBeforeLoadsAndShowsInTheirOrder) {
    // served is copied to the enabled flags of all three ad types. The three vectors hold the full
    // expected log of the show and load requests for each type, with a hide in between for
    // banners.
    struct Case {
        const char* what;
        bool initialized, served;
        std::vector<std::string> interstitial, reward, banner;
    };
    // Each row fails one check only: the first has its types enabled but no initialised network,
    // the second the reverse. The message therefore shows which check refused.
    const Case cases[] = {
        {"not initialised", false, true,
         {"[Fake] Showing interstitial ad", "[Fake] Cannot show interstitial ad, network handler has not been initialized",
          "[Fake] Cannot pre-load interstitial ad, network handler has not been initialized"},
         {"[Fake] Showing reward ad", "[Fake] Cannot show reward ad, network handler has not been initialized",
          "[Fake] Cannot pre-load reward ad, network handler has not been initialized"},
         {"[Fake] Showing banner ad", "[Fake] Cannot show banner, network handler has not been initialized",
          "[Fake] Hiding banner ad", "[Fake] Cannot show/hide banner, network handler has not been initialized",
          "[Fake] Cannot show banner, network handler has not been initialized"}},
        {"type not served", true, false,
         {"[Fake] Showing interstitial ad",
          "[Fake] Cannot show interstitial ad, interstitial ads have not been selected for this ad network",
          "[Fake] Cannot pre-load interstitial ad, interstitial ads have not been selected for this ad network"},
         {"[Fake] Showing reward ad", "[Fake] Cannot show reward ad, reward ads have not been selected for this ad network",
          "[Fake] Cannot pre-load reward ad, reward ads have not been selected for this ad network"},
         {"[Fake] Showing banner ad", "[Fake] Cannot show banner, banner ads have not been selected for this ad network",
          "[Fake] Hiding banner ad", "[Fake] Cannot show/hide banner, banner ads have not been selected for this ad network",
          "[Fake] Cannot show banner, banner ads have not been selected for this ad network"}},
    };
    // Drops the log level and keeps the text in order, so the result can be compared directly with
    // a row's vector.
    auto texts = [](const LogCapture& log) {
        std::vector<std::string> out;
        for (auto& [level, line] : log.lines) out.push_back(line);
        return out;
    };
    for (const Case& c : cases) {
        FakeNetwork n;
        n.isInitialized = c.initialized;
        n.bannerAdsEnabled = n.interstitialAdsEnabled = n.rewardAdsEnabled = c.served;
        // Loaded would let a show through and would make a load complain about the state. Neither
        // happens here, which proves that readiness and ad type are checked before the state.
        n.InterstitialAdState = n.RewardAdState = AdState::Loaded;
        {
            LogCapture log;
            EXPECT_FALSE(n.ShowInterstitialAd()) << c.what;
            EXPECT_FALSE(n.LoadInterstitialAd()) << c.what;
            EXPECT_EQ(texts(log), c.interstitial) << c.what;
        }
        {
            LogCapture log;
            EXPECT_FALSE(n.ShowRewardAd()) << c.what;
            EXPECT_FALSE(n.LoadRewardAd()) << c.what;
            EXPECT_EQ(texts(log), c.reward) << c.what;
        }
        {
            // The five expected banner lines split into two from the show, two from the hide and
            // one from the load. The load's refusal is worded as a show, so the first refusal text
            // comes back as the last line.
            LogCapture log;
            n.ShowBannerAd();
            n.HideBannerAd();
            EXPECT_FALSE(n.LoadBannerAd()) << c.what;
            EXPECT_EQ(texts(log), c.banner) << c.what;
        }
        EXPECT_TRUE(n.calls.empty()) << c.what;
    }
}

// The fake never reports back, so the states remain None after the first three loads. They have to
// be set by hand to reach the refusing branch.
TEST(AdNetworkHandler, LoadsOnlyFromNoneAndNamesTheStateOtherwise) {
    LogCapture log;
    FakeNetwork n;
    EXPECT_TRUE(n.LoadInterstitialAd());
    EXPECT_TRUE(n.LoadRewardAd());
    EXPECT_TRUE(n.LoadBannerAd());
    EXPECT_EQ(n.calls, (std::vector<std::string>{"DoLoadInterstitialAd", "DoLoadRewardAd", "DoLoadBannerAd"}));
    n.InterstitialAdState = AdState::Loaded;
    n.RewardAdState = AdState::Wait;
    EXPECT_FALSE(n.LoadInterstitialAd());
    EXPECT_FALSE(n.LoadRewardAd());
    EXPECT_TRUE(log.has("[Fake] Interstitial ad will not be pre-loaded because the AdState is not None, AdState: Loaded"));
    EXPECT_TRUE(log.has("[Fake] Reward ad will not be pre-loaded because the AdState is not None, AdState: Wait"));
    // Still the three calls from the start, so the two refused loads never reached the network.
    EXPECT_EQ(n.calls.size(), 3u);

    // Pre-loads load only when their switch is on.
    n.InterstitialAdState = n.RewardAdState = AdState::None;
    // Only the interstitial switch is turned off. The other two keep their defaults, and the list
    // grows from three calls to five: one reward load and one banner load, with no interstitial
    // load between them.
    n.preLoadInterstitialAds = false;
    n.PreLoadInterstitialAd();
    n.PreLoadRewardAd();
    n.PreLoadBannerAd();
    EXPECT_EQ(n.calls, (std::vector<std::string>{"DoLoadInterstitialAd", "DoLoadRewardAd", "DoLoadBannerAd", "DoLoadRewardAd",
                                                 "DoLoadBannerAd"}));
}

// Each row sends one notification to a new handler and checks its four effects together: the log
// line, the state change, the event and the analytics record.
TEST(AdNetworkHandler, NotificationsLogMoveTheStateRaiseTheEventAndReport) {
    TempDataDir data;
    engine::SocialSdk::reset();
    // Pointers to members let one loop body handle every event and both states. notify is a plain
    // function pointer, which works because the lambdas in the table capture nothing. For rows
    // without a state, from and to are unused. report decides whether one new analytics record is
    // expected or none; the record's text is the same for each reporting row.
    struct Case {
        const char* what;
        void (*notify)(AdNetworkHandler&);
        game::AdEvent AdNetworkHandler::*event;
        const char* line;
        AdState AdNetworkHandler::*state;  // null: no state change
        AdState from, to;
        const char* report;  // analytics event, or null
    };
    using H = AdNetworkHandler;
    // The interstitial and reward rows follow an ad's life: None, Loading, Loaded, Showing, Shown
    // and back to None, with a failed load also returning to None. A reward close resets Showing
    // and Shown but leaves Loaded as it is, so a late close report does not throw away an ad that
    // is ready. Only shown and closed rows send a report.
    const Case cases[] = {
        {"banner loading", [](H& h) { h.NotifyBannerAdLoading(); }, &H::OnBannerAdLoading, "[Fake] Banner Ad loading", nullptr, {}, {}, nullptr},
        {"banner loaded", [](H& h) { h.NotifyBannerAdLoaded(); }, &H::OnBannerAdLoaded, "[Fake] Banner Ad loaded", nullptr, {}, {}, nullptr},
        {"banner failed", [](H& h) { h.NotifyBannerAdFailedToLoad("no fill"); }, &H::OnBannerAdFailedToLoad,
         "[Fake] Banner Ad failed to load, error: no fill", nullptr, {}, {}, nullptr},
        {"banner failed quietly", [](H& h) { h.NotifyBannerAdFailedToLoad(""); }, &H::OnBannerAdFailedToLoad,
         "[Fake] Banner Ad failed to load", nullptr, {}, {}, nullptr},
        {"banner shown", [](H& h) { h.NotifyBannerAdShown(); }, &H::OnBannerAdShown, "[Fake] Banner Ad shown", nullptr, {}, {}, nullptr},
        {"banner hidden", [](H& h) { h.NotifyBannerAdHidden(); }, &H::OnBannerAdHidden, "[Fake] Banner Ad hidden", nullptr, {}, {}, nullptr},
        {"interstitial loading", [](H& h) { h.NotifyInterstitialAdLoading(); }, &H::OnInterstitialAdLoading,
         "[Fake] Interstitial Ad loading", &H::InterstitialAdState, AdState::None, AdState::Loading, nullptr},
        {"interstitial loaded", [](H& h) { h.NotifyInterstitialAdLoaded(); }, &H::OnInterstitialAdLoaded,
         "[Fake] Interstitial Ad loaded", &H::InterstitialAdState, AdState::Loading, AdState::Loaded, nullptr},
        {"interstitial failed", [](H& h) { h.NotifyInterstitialAdFailedToLoad("timeout"); }, &H::OnInterstitialAdFailedToLoad,
         "[Fake] Interstitial Ad failed to load, error: timeout", &H::InterstitialAdState, AdState::Loading, AdState::None, nullptr},
        {"interstitial showing", [](H& h) { h.NotifyInterstitialAdShowing(); }, &H::OnInterstitialAdShowing,
         "[Fake] Interstitial Ad showing", &H::InterstitialAdState, AdState::Loaded, AdState::Showing, nullptr},
        {"interstitial shown", [](H& h) { h.NotifyInterstitialAdShown(); }, &H::OnInterstitialAdShown,
         "[Fake] Interstitial Ad shown", &H::InterstitialAdState, AdState::Showing, AdState::Shown, "interstitial_ad_shown"},
        {"interstitial closed", [](H& h) { h.NotifyInterstitialAdClosed(); }, &H::OnInterstitialAdClosed,
         "[Fake] Interstitial Ad closed", &H::InterstitialAdState, AdState::Shown, AdState::None, "interstitial_ad_closed"},
        {"reward loading", [](H& h) { h.NotifyRewardAdLoading(); }, &H::OnRewardAdLoading, "[Fake] Reward Ad loading",
         &H::RewardAdState, AdState::None, AdState::Loading, nullptr},
        {"reward loaded", [](H& h) { h.NotifyRewardAdLoaded(); }, &H::OnRewardAdLoaded, "[Fake] Reward Ad loaded",
         &H::RewardAdState, AdState::Loading, AdState::Loaded, nullptr},
        {"reward failed", [](H& h) { h.NotifyRewardAdFailedToLoad("x"); }, &H::OnRewardAdFailedToLoad,
         "[Fake] Reward Ad failed to load, error: x", &H::RewardAdState, AdState::Loading, AdState::None, nullptr},
        {"reward showing", [](H& h) { h.NotifyRewardAdShowing(); }, &H::OnRewardAdShowing, "[Fake] Reward Ad showing",
         &H::RewardAdState, AdState::Loaded, AdState::Showing, nullptr},
        {"reward shown", [](H& h) { h.NotifyRewardAdShown(); }, &H::OnRewardAdShown, "[Fake] Reward Ad shown",
         &H::RewardAdState, AdState::Showing, AdState::Shown, "rewarded_ad_shown"},
        {"reward closed from shown", [](H& h) { h.NotifyRewardAdClosed(); }, &H::OnRewardAdClosed, "[Fake] Reward Ad closed",
         &H::RewardAdState, AdState::Shown, AdState::None, "rewarded_ad_closed_b4_end"},
        {"reward closed from showing", [](H& h) { h.NotifyRewardAdClosed(); }, &H::OnRewardAdClosed, "[Fake] Reward Ad closed",
         &H::RewardAdState, AdState::Showing, AdState::None, "rewarded_ad_closed_b4_end"},
        {"reward closed while loaded keeps the state", [](H& h) { h.NotifyRewardAdClosed(); }, &H::OnRewardAdClosed,
         "[Fake] Reward Ad closed", &H::RewardAdState, AdState::Loaded, AdState::Loaded, "rewarded_ad_closed_b4_end"},
    };
    for (const Case& c : cases) {
        FakeNetwork n;
        // A null member pointer must not be applied to an object, so banner rows skip both this
        // setup and the matching check below.
        if (c.state) n.*c.state = c.from;
        int raised = 0;
        (n.*c.event).add([&] { ++raised; });
        // Records from earlier rows are still in the log, so the count is taken just before the
        // notification. With 3 records before, a reporting row must leave 4 and a silent row 3.
        const size_t before = sdkLines().size();
        LogCapture log;
        c.notify(n);
        EXPECT_TRUE(log.has(c.line)) << c.what;
        EXPECT_EQ(raised, 1) << c.what;
        if (c.state) EXPECT_EQ(n.*c.state, c.to) << c.what;
        EXPECT_EQ(n.BannerAdState, AdState::None) << c.what;  // only adapters move the banner state
        auto after = sdkLines();
        if (c.report) {
            // A fatal check, because the next line reads the last record and would mean nothing if
            // no new one had been added.
            ASSERT_EQ(after.size(), before + 1) << c.what;
            EXPECT_EQ(after.back(), R"({"sdk":"analytics","call":"progression","status":"Start","p1":"GA_Event"})") << c.what;
        } else {
            EXPECT_EQ(after.size(), before) << c.what;
        }
    }

    // The grant is tested apart from the table because its event carries an id and an amount,
    // which the table's listeners without arguments cannot receive. The amount is a double, yet a
    // whole number is logged without decimals, as 50.
    FakeNetwork n;
    LogCapture log;
    std::string id;
    double amount = 0;
    n.OnRewardAdGranted.add([&](const std::string& i, double a) { id = i, amount = a; });
    n.NotifyRewardAdGranted("coins", 50);
    EXPECT_TRUE(log.has("[Fake] Reward Ad reward granted, rewardId: coins, rewardAmount: 50"));
    EXPECT_EQ(id, "coins");
    EXPECT_EQ(amount, 50);
}

// Removing ads silences banners and interstitials but not rewards, which the player asks for. The
// interstitial close still gets through, so code waiting for an open ad to end is not left
// hanging.
TEST(AdNetworkHandler, OnceAdsAreRemovedOnlyTheInterstitialCloseAndRewardNotificationsRaise) {
    FakeNetwork n;
    n.AdsRemoved();
    EXPECT_EQ(n.calls, std::vector<std::string>{"DoAdsRemoved"});
    std::vector<std::string> raised;
    // Appends a label for each raised event, so the final vector shows which events came and in
    // what order. raised is captured by reference and must outlive the handler's use of the
    // listeners; the label is a copied pointer to a string literal.
    auto watch = [&](game::AdEvent& e, const char* name) { e.add([&raised, name] { raised.push_back(name); }); };
    watch(n.OnBannerAdLoading, "banner");
    watch(n.OnBannerAdLoaded, "banner");
    watch(n.OnBannerAdFailedToLoad, "banner");
    watch(n.OnBannerAdShown, "banner");
    watch(n.OnBannerAdHidden, "banner");
    watch(n.OnInterstitialAdLoading, "interstitial");
    watch(n.OnInterstitialAdLoaded, "interstitial");
    watch(n.OnInterstitialAdFailedToLoad, "interstitial");
    watch(n.OnInterstitialAdShowing, "interstitial");
    watch(n.OnInterstitialAdShown, "interstitial");
    watch(n.OnInterstitialAdClosed, "interstitial closed");
    watch(n.OnRewardAdLoading, "reward");
    watch(n.OnRewardAdShown, "reward");
    n.NotifyBannerAdLoading();
    n.NotifyBannerAdLoaded();
    n.NotifyBannerAdFailedToLoad("e");
    n.NotifyBannerAdShown();
    n.NotifyBannerAdHidden();
    n.NotifyInterstitialAdLoading();
    n.NotifyInterstitialAdLoaded();
    n.NotifyInterstitialAdFailedToLoad("e");
    n.NotifyInterstitialAdShowing();
    n.NotifyInterstitialAdShown();
    // Showing and Shown were the last two reports, so a state of None here means they were dropped
    // before they could move it, not just kept from raising their events.
    EXPECT_EQ(n.InterstitialAdState, AdState::None);
    n.NotifyInterstitialAdClosed();
    n.NotifyRewardAdLoading();
    n.NotifyRewardAdShown();
    // The ten banner and interstitial notifications before the close left no entry. The three that
    // follow each left one.
    EXPECT_EQ(raised, (std::vector<std::string>{"interstitial closed", "reward", "reward"}));

    // Loads and shows of banners and interstitials stop silently; rewards go on.
    LogCapture log;
    // Loaded would normally show, and a load from it would log the state. The empty log means the
    // removal check comes first, even before the "Showing interstitial ad" line.
    n.InterstitialAdState = AdState::Loaded;
    EXPECT_FALSE(n.ShowInterstitialAd());
    EXPECT_FALSE(n.LoadInterstitialAd());
    EXPECT_FALSE(n.LoadBannerAd());
    n.ShowBannerAd();
    EXPECT_TRUE(log.lines.empty());
    n.RewardAdState = AdState::Loaded;
    EXPECT_TRUE(n.ShowRewardAd());
}

// Follows one handler from ready to not ready and back, so the recorded calls build up through the
// test and the counts depend on the order of the steps.
TEST(AdNetworkHandler, ConsentReachesTheNetworkOnlyWhenItChangesAndTheNetworkIsReady) {
    FakeNetwork n;
    // The second identical status is ignored, which is why a single ConsentStatusUpdated is
    // recorded for two requests.
    n.SetConsentStatus(game::ConsentType::Personalized);
    n.SetConsentStatus(game::ConsentType::Personalized);
    EXPECT_EQ(n.calls, std::vector<std::string>{"ConsentStatusUpdated"});
    // While the network is not ready the new status is stored but not passed on, so the call count
    // stays at 1.
    n.isInitialized = false;
    n.SetConsentStatus(game::ConsentType::NonPersonalized);
    EXPECT_EQ(n.consentStatus, game::ConsentType::NonPersonalized);
    EXPECT_EQ(n.calls.size(), 1u);
    EXPECT_EQ(n.GetBannerHeightInPixels(), 0.0f);  // not ready
    n.AdsRemoved();                               // not ready: nothing
    EXPECT_FALSE(n.adsRemoved);
    // Goes through to the adapter because the handler is not ready. The fake only records it, so
    // the flag is set by hand two lines further on.
    n.Initialize();
    EXPECT_EQ(n.calls.back(), "DoInitialize");
    n.isInitialized = true;
    EXPECT_EQ(n.GetBannerHeightInPixels(), 42.0f);
    EXPECT_EQ(n.GetBannerPosition(), game::BannerPosition::TopLeft);
    n.Initialize();  // ready: not again
    // The two calls are ConsentStatusUpdated and DoInitialize. The consent stored while not ready,
    // the early AdsRemoved and the second Initialize added nothing.
    EXPECT_EQ(n.calls.size(), 2u);
}

// Neither adapter is set up in the settings, so Initialize ends in an error and every later show
// stops at the readiness check.
TEST(AdNetworkAdapters, TheShippedAdaptersNeverBecomeReadyAndRefuseEveryShow) {
    // The unique_ptr makes a Case movable but not copyable, so the array elements are filled by
    // assigning temporaries, and the loop below takes references.
    struct Case {
        std::unique_ptr<AdNetworkHandler> handler;
        std::vector<std::string> initLines;
        std::string tag;
        float bannerHeight;
    };
    Case cases[2];
    // The app id is read from the same settings the adapter logs, so the expected line follows the
    // configuration instead of fixing an id here.
    cases[0] = {std::make_unique<game::AdMobNetworkHandler>(),
                {"[AdMob] Initializing AdMob, App Id: " + game::MobileAdsSettings::Instance().adMobConfig.AppId(),
                 "[AdMob] AdMob has not been setup in Mobile Ads Settings"},
                "AdMob", 0};
    cases[1] = {std::make_unique<game::MoPubNetworkHandler>(),
                {"[MoPubNetworkHandler] Mopub has not been setup in Mobile Ads Settings"}, "MoPubNetworkHandler", 150};
    for (Case& c : cases) {
        AdNetworkHandler& h = *c.handler;
        // Enables every type, so the refusals below can only come from the missing initialisation.
        h.bannerAdsEnabled = h.interstitialAdsEnabled = h.rewardAdsEnabled = true;
        LogCapture log;
        h.Initialize();
        std::vector<std::string> lines;
        for (auto& [level, line] : log.lines) lines.push_back(line);
        EXPECT_EQ(lines, c.initLines) << c.tag;
        // The last line must be logged as an error; the comparison above looks at the text alone.
        EXPECT_EQ(log.lines.back().first, engine::LogLevel::Error) << c.tag;
        EXPECT_FALSE(h.isInitialized);
        EXPECT_FALSE(h.ShowInterstitialAd());
        EXPECT_TRUE(log.has("[" + c.tag + "] Cannot show interstitial ad, network handler has not been initialized"));
        EXPECT_FALSE(h.ShowRewardAd());
        EXPECT_TRUE(log.has("[" + c.tag + "] Cannot show reward ad, network handler has not been initialized"));
        EXPECT_EQ(h.GetBannerHeightInPixels(), 0.0f);
        EXPECT_EQ(h.GetBannerPosition(), game::BannerPosition::Bottom);
        h.isInitialized = true;  // as a real network would, once ready
        // The same getter gave 0 before the flag was set. For MoPub it now gives 150, which shows
        // that the base held the adapter's value back; for AdMob it stays 0.
        EXPECT_EQ(h.GetBannerHeightInPixels(), c.bannerHeight) << c.tag;
    }
}
