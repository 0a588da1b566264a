/*
 * Runs the ads manager against a small local consent server and checks the path from start to ads:
 * a known answer or a consent setting may decide at once, otherwise a location lookup does, and
 * the manager then either initializes the ads or opens the consent popup. Later tests drive the
 * network handler by hand to check events, callbacks, removal and retries. Settings and the host
 * override are shared state, so a test sets them before it builds Ads, which starts the manager.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/TempDataDir.h"
#include "engine/services/SdkLog.h"
#include "engine/ui/Ui.h"
#include "game/foundation/EventManager.h"
#include "game/persistence/SaveManager.h"
#include "game/services/MobileAdsManager.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupManager.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using game::AdState;
using game::ConsentSetting;
using game::ConsentType;
using game::MobileAdsManager;
using game::MobileAdsSettings;
using game::UserLocation;
using namespace std::chrono_literals;

namespace {

// A consent service on 127.0.0.1 that gives one answer to "/getconfig/pubvendors".
class ConsentServer {
public:
    // Answer sends the given status and body, Never holds the request open until the server is
    // destroyed, and Redirect points to a scheme that is not HTTP.
    enum class Mode { Answer, Never, Redirect };
    // The route is registered before the server listens, and the constructor returns only once it
    // is running, so host() can be used right away.
    ConsentServer(Mode mode, int status = 200, std::string body = "") {
        server_.Get("/getconfig/pubvendors", [this, mode, status, body](const httplib::Request&, httplib::Response& res) {
            ++requests;
            // Waits in short sleeps and looks at stopping_ each time, so the handler can still end
            // when the test is over.
            if (mode == Mode::Never) {
                while (!stopping_) std::this_thread::sleep_for(5ms);
                return;
            }
            if (mode == Mode::Redirect) {
                res.set_redirect("ftp://127.0.0.1/getconfig/pubvendors");
                return;
            }
            res.status = status;
            res.set_content(body, "application/json");
        });
        // The system picks a free port, so tests running side by side do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~ConsentServer() {
        // Must be set before the server stops and the thread is joined; a handler in Never mode
        // would otherwise loop on and the join would hang.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Atomic because the server's handler threads raise it while the test thread reads it.
    std::atomic<int> requests{0};

private:
    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
};

// The ad settings for one test, back to the shipped asset afterwards.
struct Settings {
    // Refers to the one shared settings object, so changes made through s are what the manager
    // reads.
    MobileAdsSettings& s = MobileAdsSettings::Instance();
    Settings(ConsentSetting consent = ConsentSetting::RequireOnlyInEEA) {
        s.consentSetting = consent;
        s.adsEnabled = true;
        // One network id in all three places, which lets a single handler serve every ad type.
        s.androidSettings = {"AdMob", "AdMob", "AdMob"};
        s.iosSettings = s.androidSettings;
        s.consentTimeoutSeconds = 0.5f;
        // 64 * 1024 = 65536 bytes, the number that the error for an oversized answer reports.
        s.consentMaxAnswerBytes = 64 * 1024;
    }
    ~Settings() {
        MobileAdsSettings::Unload();
        // The override is static and would otherwise carry this test's server address into the
        // next test.
        MobileAdsManager::consentHostOverride.clear();
    }
};

// A save store, a consent popup under a popup manager and the ads manager, as the main scene has them.
struct Ads {
    TestWorld t;
    MobileAdsManager* manager = nullptr;
    game::Popup* consent = nullptr;

    Ads() {
        // The save store has to exist before the ads manager, whose consent and removal state come
        // from the saved document.
        t.make("EventManager")->addComponent<game::EventManager>();
        t.make("SaveManager")->addComponent<game::SaveManager>();
        engine::GameObject* root = t.make("Popups");
        // Kept inactive until the canvas, the popup and the container are wired, so the popup
        // manager wakes with its container set.
        root->setActive(false);
        root->addComponent<engine::Canvas>();
        engine::GameObject* popup = t.make("consent", root);
        engine::GameObject* box = t.make("Box", popup);
        consent = popup->addComponent<game::Popup>();
        consent->animContainer = &engine::RectTransform::of(*box);
        root->addComponent<game::PopupManager>()->popupContainer = root;
        root->setActive(true);

        engine::GameObject* g = t.make("MobileAdsManager");
        // Inactive for the same reason: the manager must not start before it knows whether to show
        // a consent popup and which one.
        g->setActive(false);
        manager = g->addComponent<MobileAdsManager>();
        manager->showConsentPopup = true;
        manager->consentPopupId = "consent";
        g->setActive(true);
    }
    // The popups opened so far: the consent popup, or none.
    std::vector<std::string> popups() const {
        // Any state but Hidden counts as opened, so a popup that is still animating in is reported
        // too.
        return consent->state == game::Popup::State::Hidden ? std::vector<std::string>{} : std::vector<std::string>{"consent"};
    }
    // Quitting here, while the world still exists, is what writes the save file that a later Ads
    // can load.
    ~Ads() { t.world.applicationQuit(); }
    // Frames until the location lookup has answered (or 10 s of real time).
    bool untilLocated(const LogCapture& log) {
        // The lookup takes real time but its result is handled in frames, so the loop does both:
        // it steps a frame and then sleeps to let the network threads work.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!log.contains("User location: ") && std::chrono::steady_clock::now() < deadline) {
            t.frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return log.contains("User location: ");
    }
};

const char* kAsking = "[MobileAdsManager] User consent is unknown and the consent setting is \"require only in EEA\", checking is user is in EEA now...";
const char* kNoConsent = "[MobileAdsManager] Consent is required and has not been given, ads will not be initialized or requested";

}  // namespace

TEST(MobileAdsManager, ConsentRule) {
    struct Case {
        ConsentSetting setting;
        UserLocation location;
        bool required;
    };
    // All nine pairs of three settings and three locations. The location matters only for
    // RequireOnlyInEEA, and there Unknown counts as inside, so a failed lookup leads to asking.
    const Case cases[] = {
        {ConsentSetting::NotRequired, UserLocation::Unknown, false},  {ConsentSetting::NotRequired, UserLocation::InEEA, false},
        {ConsentSetting::NotRequired, UserLocation::NotInEEA, false}, {ConsentSetting::RequireAll, UserLocation::Unknown, true},
        {ConsentSetting::RequireAll, UserLocation::InEEA, true},      {ConsentSetting::RequireAll, UserLocation::NotInEEA, true},
        {ConsentSetting::RequireOnlyInEEA, UserLocation::Unknown, true},
        {ConsentSetting::RequireOnlyInEEA, UserLocation::InEEA, true},
        {ConsentSetting::RequireOnlyInEEA, UserLocation::NotInEEA, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MobileAdsManager::RequireUserConsent(c.setting, c.location), c.required)
            << static_cast<int>(c.setting) << " " << game::userLocationName(c.location);
}

TEST(MobileAdsManager, TheLocationLookupDecidesWhetherToAsk) {
    struct Case {
        const char* what;
        ConsentServer::Mode mode;
        int status;
        std::string body;
        UserLocation location;
        std::string errorStart;  // the error line begins so; empty: no error
    };
    // Rows whose failure text depends on the HTTP library give only this prefix; rows with a fixed
    // cause append it.
    const std::string failed = "[MobileAdsManager] Error when checking users location, error: ";
    const std::string unparsed = "[MobileAdsManager] Could not parse response, invalid or unexpected format";
    // Only a 200 answer holding a JSON object with a real boolean under the key yields a location.
    // The string "false" does not count, and the 404 row fails on its status although its body
    // would parse. The 20 MB row sends 20 * 1048576 = 20971520 bytes against the limit of 65536.
    const Case cases[] = {
        {"in the EEA", ConsentServer::Mode::Answer, 200, R"({"is_request_in_eea_or_unknown": true})", UserLocation::InEEA, ""},
        {"outside", ConsentServer::Mode::Answer, 200, R"({"is_request_in_eea_or_unknown":false,"x":[1]})", UserLocation::NotInEEA, ""},
        {"not JSON", ConsentServer::Mode::Answer, 200, "<html>hello</html>", UserLocation::Unknown, unparsed},
        {"truncated JSON", ConsentServer::Mode::Answer, 200, R"({"is_request_in_eea_or_unknown": fal)", UserLocation::Unknown, unparsed},
        {"text instead of a boolean", ConsentServer::Mode::Answer, 200, R"({"is_request_in_eea_or_unknown": "false"})",
         UserLocation::Unknown, unparsed},
        {"key missing", ConsentServer::Mode::Answer, 200, R"({"other": false})", UserLocation::Unknown, unparsed},
        {"a list", ConsentServer::Mode::Answer, 200, "[false]", UserLocation::Unknown, unparsed},
        {"empty body", ConsentServer::Mode::Answer, 200, "", UserLocation::Unknown, unparsed},
        {"not found", ConsentServer::Mode::Answer, 404, R"({"is_request_in_eea_or_unknown": false})", UserLocation::Unknown,
         failed + "HTTP 404"},
        {"server error", ConsentServer::Mode::Answer, 500, "", UserLocation::Unknown, failed + "HTTP 500"},
        {"20 MB answer", ConsentServer::Mode::Answer, 200, std::string(20u << 20, ' '), UserLocation::Unknown,
         failed + "answer larger than 65536 bytes"},
        {"no answer", ConsentServer::Mode::Never, 0, "", UserLocation::Unknown, failed},
        {"redirect to another scheme", ConsentServer::Mode::Redirect, 0, "", UserLocation::Unknown, failed},
    };
    for (const Case& c : cases) {
        // Each row gets its own data folder, settings, server and world. They are destroyed in
        // reverse order, so the game quits while its server, settings and folder still exist.
        TempDataDir data;
        Settings settings;
        ConsentServer server(c.mode, c.status, c.body);
        MobileAdsManager::consentHostOverride = server.host();
        // The silent server has to run into the timeout, so that row keeps it short. The other
        // rows get 8 s so that a slow machine does not turn an answer into a timeout. Both stay
        // under the 10 s that untilLocated waits.
        settings.s.consentTimeoutSeconds = c.mode == ConsentServer::Mode::Never ? 0.5f : 8.0f;
        LogCapture log;
        Ads ads;
        ads.t.frames(1);
        EXPECT_TRUE(log.has(kAsking)) << c.what;
        ASSERT_TRUE(ads.untilLocated(log)) << c.what;
        // Exactly one request: a failed lookup is not repeated, and the redirect does not lead
        // back to this server.
        EXPECT_EQ(server.requests, 1) << c.what;
        EXPECT_EQ(ads.manager->userLocation, c.location) << c.what;
        EXPECT_TRUE(log.has(std::string("[MobileAdsManager] User location: ") + game::userLocationName(c.location))) << c.what;
        if (c.errorStart.empty()) {
            EXPECT_FALSE(log.contains("[MobileAdsManager] Error")) << c.what;
            EXPECT_FALSE(log.contains("Could not parse")) << c.what;
        } else {
            EXPECT_TRUE(log.contains(c.errorStart)) << c.what;
        }
        // Aimed at the 20 MB row, whose body is nothing but spaces; no expected log line has 64 in
        // a row.
        EXPECT_FALSE(log.contains(std::string(64, ' '))) << c.what;  // the body is never logged
        // InEEA and Unknown both ask. In the "outside" row asks is false, so the ads are
        // initialized, no popup opens and the missing consent line is absent.
        const bool asks = c.location != UserLocation::NotInEEA;
        EXPECT_EQ(ads.manager->IsInitialized(), !asks) << c.what;
        EXPECT_EQ(ads.popups(), asks ? std::vector<std::string>{"consent"} : std::vector<std::string>{}) << c.what;
        EXPECT_EQ(log.has(kNoConsent), asks) << c.what;
        // Logged in every row, also where consent then stops the start, so this line marks the
        // attempt and not its success.
        EXPECT_TRUE(log.has("[MobileAdsManager] Initializing ads")) << c.what;
    }
}

TEST(MobileAdsManager, WithoutAConsentHostTheLookupFailsAtOnceAndTheGameAsks) {
    struct Case {
        const char* what;
        std::string override;
        std::string error;
    };
    // The second row leaves the error empty because the connection failure is worded by the HTTP
    // library; the check then matches the common prefix alone.
    const Case cases[] = {
        {"headless run, none given", "", "no consent host is given for this headless run (--consent-host)"},
        {"nothing listening", "http://127.0.0.1:1", ""},
    };
    for (const Case& c : cases) {
        TempDataDir data;
        Settings settings;
        MobileAdsManager::consentHostOverride = c.override;
        LogCapture log;
        Ads ads;
        // No frame is stepped beforehand, as untilLocated steps them itself.
        ASSERT_TRUE(ads.untilLocated(log)) << c.what;
        EXPECT_TRUE(log.contains("[MobileAdsManager] Error when checking users location, error: " + c.error)) << c.what;
        EXPECT_TRUE(log.has("[MobileAdsManager] User location: Unknown")) << c.what;
        EXPECT_EQ(ads.popups(), std::vector<std::string>{"consent"}) << c.what;
        EXPECT_FALSE(ads.manager->IsInitialized()) << c.what;
    }
}

TEST(MobileAdsManager, ConsentHostsAreHttpsOrTheLoopbackAddress) {
    const std::pair<const char*, bool> cases[] = {
        {"https://adservice.google.com", true}, {"HTTPS://example.org/base/", true}, {"http://127.0.0.1:8080", true},
        {"http://127.0.0.1", true},             {"http://127.0.0.1/path", true},    {"http://example.org", false},
        {"http://127.0.0.1.example.org", false}, {"http://127.0.0.10:80", false},   {"http://localhost:80", false},
        {"ftp://127.0.0.1", false},             {"127.0.0.1:80", false},             {"", false},
        {"https://", false},                    {"https://a b", false},
    };
    for (auto& [host, ok] : cases) {
        std::string why;
        EXPECT_EQ(MobileAdsManager::acceptableConsentHost(host, why), ok) << host;
        // The reason is filled in exactly when the host is refused, so callers can log it.
        EXPECT_EQ(why.empty(), ok) << host;
    }
}

TEST(MobileAdsManager, RequireAllAsksAndTheAnswerStartsTheAdsAtOnce) {
    TempDataDir data;
    Settings settings(ConsentSetting::RequireAll);
    LogCapture log;
    Ads ads;
    ads.t.frames(1);
    // RequireAll needs consent wherever the user is, so the location is not looked up.
    EXPECT_FALSE(log.has(kAsking));
    EXPECT_TRUE(log.has(kNoConsent));
    EXPECT_EQ(ads.popups(), std::vector<std::string>{"consent"});
    EXPECT_FALSE(ads.manager->IsInitialized());
    // No handlers exist before consent. The getters and show calls must cope with that and report
    // null, None or false.
    EXPECT_EQ(ads.manager->InterstitialAdHandler(), nullptr);
    EXPECT_EQ(ads.manager->InterstitialAdState(), AdState::None);
    EXPECT_FALSE(ads.manager->ShowInterstitialAd());
    EXPECT_FALSE(ads.manager->ShowRewardAd());

    int initialized = 0;
    // Adding the listener after the first frame is early enough, because initialization is still
    // held back by the missing consent.
    ads.manager->OnInitialized.add([&] { ++initialized; });
    ads.manager->SetConsentStatus(0);  // the popup's "no" button
    EXPECT_TRUE(log.has("[MobileAdsManager] Setting consent status to: NonPersonalized"));
    EXPECT_TRUE(log.has("[MobileAdsManager] Consent type is set to: NonPersonalized"));
    // No frame is stepped in between: the start happens inside SetConsentStatus.
    EXPECT_TRUE(ads.manager->IsInitialized());
    EXPECT_EQ(initialized, 1);
    ASSERT_NE(ads.manager->InterstitialAdHandler(), nullptr);
    EXPECT_EQ(ads.manager->networkHandlers.size(), 1u);  // one adapter serves every type
    EXPECT_EQ(ads.manager->InterstitialAdHandler()->consentStatus, ConsentType::NonPersonalized);
    // The manager counts as initialized although its adapter is not set up. The two states are
    // separate, which is why the shows below still return false.
    EXPECT_TRUE(log.has("[AdMob] AdMob has not been setup in Mobile Ads Settings"));

    // Shows are refused by the adapter; the caller goes on.
    EXPECT_FALSE(ads.manager->ShowInterstitialAd([] {}));
    EXPECT_TRUE(log.has("[AdMob] Cannot show interstitial ad, network handler has not been initialized"));
    EXPECT_FALSE(ads.manager->ShowRewardAd());
    EXPECT_TRUE(log.has("[AdMob] Cannot show reward ad, network handler has not been initialized"));

    // A later answer reaches the adapters; the ads are not set up twice.
    ads.manager->SetConsentStatus(1);
    // The handler keeps its own copy of the consent, so a changed answer has to be passed on to
    // it.
    EXPECT_EQ(ads.manager->InterstitialAdHandler()->consentStatus, ConsentType::Personalized);
    EXPECT_EQ(initialized, 1);
}

TEST(MobileAdsManager, TheConsentAnswerIsSavedAndTheNextStartAsksNothing) {
    // The inner scope ends the first run, so the file is complete before it is read. The settings
    // outlive both runs, so only the save file carries the answer over.
    for (int answer : {0, 1}) {
        TempDataDir data;
        Settings settings;
        {
            Ads ads;
            ads.t.frames(1);
            ads.manager->SetConsentStatus(answer);
        }  // the quit saves the document
        // Popup answers and stored values differ: answer 1 is stored as 1 (Personalized) but
        // answer 0 as 2 (NonPersonalized), since a stored 0 means Unknown.
        EXPECT_NE(readFile(data.file("save.json")).find(R"("mobile_ads_manager":{"ads_removed":false,"consent_status":)" +
                                                        std::to_string(answer == 1 ? 1 : 2) + "}"),
                  std::string::npos)
            << readFile(data.file("save.json"));
        // Made after the first run, so it holds only lines of the second start and the missing
        // kAsking is really about that start.
        LogCapture log;
        Ads again;
        again.t.frames(1);
        EXPECT_FALSE(log.has(kAsking));
        EXPECT_TRUE(again.popups().empty());
        EXPECT_TRUE(again.manager->IsInitialized());
        EXPECT_EQ(again.manager->ConsentStatus(), answer == 1 ? ConsentType::Personalized : ConsentType::NonPersonalized);
    }
}

TEST(MobileAdsManager, BadConsentValuesChangeNothing) {
    TempDataDir data;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Ads creates the save manager.
    std::ofstream(data.file("save.json")) << R"({"mobile_ads_manager":{"ads_removed":true,"consent_status":7}})";
    Settings settings(ConsentSetting::RequireAll);
    LogCapture log;
    Ads ads;
    EXPECT_EQ(ads.manager->ConsentStatus(), ConsentType::Unknown);  // an unknown stored value asks again
    // The bad consent value does not spoil its neighbour: ads_removed is still taken from the same
    // object.
    EXPECT_TRUE(ads.manager->AdsRemoved());
    ads.t.frames(1);
    // 2 is a valid stored value but not a valid answer here, where only 0 and 1 are accepted.
    ads.manager->SetConsentStatus(2);
    EXPECT_TRUE(log.has("[MobileAdsManager] Invalid constent status: 2. Must be either 0 (non-personalized) or 1 (personalized)"));
    EXPECT_EQ(ads.manager->ConsentStatus(), ConsentType::Unknown);
    EXPECT_FALSE(ads.manager->IsInitialized());
}

TEST(MobileAdsManager, RemovingAdsStopsBannersAndInterstitialsButNotRewards) {
    TempDataDir data;
    Settings settings(ConsentSetting::NotRequired);
    LogCapture log;
    Ads ads;
    ads.t.frames(1);
    ASSERT_TRUE(ads.manager->IsInitialized());
    game::AdNetworkHandler* h = ads.manager->InterstitialAdHandler();
    ASSERT_NE(h, nullptr);
    // The adapter does not become ready by itself in these tests, so its state is set by hand;
    // otherwise every show would be refused for that reason and prove nothing about removal.
    h->isInitialized = true;  // as a ready network
    h->InterstitialAdState = h->RewardAdState = AdState::Loaded;
    int removed = 0;
    ads.manager->OnAdsRemoved.add([&] { ++removed; });

    ads.manager->RemoveAds();
    EXPECT_TRUE(log.has("[MobileAdsManager] Removing ads"));
    EXPECT_TRUE(h->adsRemoved);
    EXPECT_EQ(removed, 1);
    // AreAdsEnabled turns false although reward ads stay enabled, so it cannot stand in for the
    // reward check.
    EXPECT_FALSE(ads.manager->AreAdsEnabled());
    EXPECT_FALSE(ads.manager->AreInterstitialAdsEnabled());
    EXPECT_FALSE(ads.manager->AreBannerAdsEnabled());
    EXPECT_TRUE(ads.manager->AreRewardAdsEnabled());
    EXPECT_FALSE(ads.manager->ShowInterstitialAd());
    // The refusal comes from the manager: the handler is loaded and would have logged a show had
    // it been asked.
    EXPECT_EQ(log.count("[AdMob] Showing interstitial ad"), 0);
    EXPECT_TRUE(ads.manager->ShowRewardAd());

    // The second call only logs; the event is not raised again.
    ads.manager->RemoveAds();
    EXPECT_TRUE(log.has("[MobileAdsManager] RemoveAds: Ads already removed"));
    EXPECT_EQ(removed, 1);
    // The consent stays 0, Unknown: NotRequired let the ads start without an answer, and removing
    // them does not invent one.
    EXPECT_EQ(ads.manager->Save().dump(), R"({"ads_removed":true,"consent_status":0})");
}

TEST(MobileAdsManager, AdapterReportsBecomeManagerEventsAndStoredCallbacks) {
    TempDataDir data;
    Settings settings(ConsentSetting::NotRequired);
    Ads ads;
    ads.t.frames(1);
    game::AdNetworkHandler* h = ads.manager->InterstitialAdHandler();
    ASSERT_NE(h, nullptr);
    // With the handler marked ready and an ad marked loaded, the test plays the network's part and
    // sends the reports itself.
    h->isInitialized = true;
    std::vector<std::string> seen;
    ads.manager->OnInterstitialAdShowing.add([&] { seen.push_back("showing"); });
    ads.manager->OnInterstitialAdShown.add([&] { seen.push_back("shown"); });
    ads.manager->OnInterstitialAdClosed.add([&] { seen.push_back("closed event"); });
    ads.manager->OnRewardAdClosed.add([&] { seen.push_back("reward closed event"); });
    ads.manager->OnRewardAdGranted.add([&](const std::string& id, double n) { seen.push_back("granted event " + id); });

    h->InterstitialAdState = AdState::Loaded;
    // The callback is kept when the show is accepted and called only when the handler reports the
    // ad as closed.
    EXPECT_TRUE(ads.manager->ShowInterstitialAd([&] { seen.push_back("finished"); }));
    h->NotifyInterstitialAdShowing();
    h->NotifyInterstitialAdShown();
    h->NotifyInterstitialAdClosed();
    h->RewardAdState = AdState::Loaded;
    EXPECT_TRUE(ads.manager->ShowRewardAd([&] { seen.push_back("reward closed"); },
                                          [&](const std::string& id, double n) { seen.push_back("granted " + id); }));
    h->NotifyRewardAdGranted("coins", 25);
    h->NotifyRewardAdClosed();
    // For closing and for the reward, the caller's stored callback runs before the listeners of
    // the matching event. The grant comes before the close because the test reports it in that
    // order.
    EXPECT_EQ(seen, (std::vector<std::string>{"showing", "shown", "finished", "closed event", "granted coins", "granted event coins",
                                              "reward closed", "reward closed event"}));
}

TEST(MobileAdsManager, AFailedLoadIsRetriedAfterTheWaitOnlyWhileTheStateIsNone) {
    // The same failure twice: once with the state left at None, once with another load under way
    // when the wait ends.
    for (AdState later : {AdState::None, AdState::Loading}) {
        TempDataDir data;
        Settings settings(ConsentSetting::NotRequired);
        LogCapture log;
        Ads ads;
        ads.t.frames(1);
        game::AdNetworkHandler* h = ads.manager->InterstitialAdHandler();
        ASSERT_NE(h, nullptr);
        int failed = 0;
        ads.manager->OnInterstitialAdFailedToLoad.add([&] { ++failed; });
        h->NotifyInterstitialAdFailedToLoad("no fill");
        EXPECT_EQ(failed, 1);
        // The failure report itself starts the wait; no show or load call is needed.
        EXPECT_TRUE(ads.manager->interstitialRetryRoutine.running());
        h->InterstitialAdState = later;
        // The handler is not initialized, so a retry shows up as this refusal, and counting the
        // line counts the retries.
        const std::string retried = "[AdMob] Cannot pre-load interstitial ad, network handler has not been initialized";
        ads.t.frames(175);  // 2.92 s
        EXPECT_EQ(log.count(retried), 0);
        // 181 frames in all are about 3.02 s at 60 frames a second, so the retry is due between
        // 2.92 s and there.
        ads.t.frames(6);
        EXPECT_EQ(log.count(retried), later == AdState::None ? 1 : 0) << game::adStateName(later);
        // The wait ends in both cases. When another load is under way it gives up without a retry
        // and does not start again.
        EXPECT_FALSE(ads.manager->interstitialRetryRoutine.running());
    }
}

TEST(MobileAdsManager, UnknownNetworksAreLoggedForBannersAndInterstitialsOnly) {
    TempDataDir data;
    Settings settings(ConsentSetting::NotRequired);
    // The ids stand for banner, interstitial and reward in that order. Both platforms get the same
    // list, so the result does not depend on which one the build selects.
    settings.s.androidSettings = {"IronSource", "Nope", "Unity"};
    settings.s.iosSettings = settings.s.androidSettings;
    LogCapture log;
    Ads ads;
    ads.t.frames(1);
    // Initialization completes even when no handler could be made; it is the separate enabled
    // checks that refuse each ad type.
    EXPECT_TRUE(ads.manager->IsInitialized());
    EXPECT_TRUE(log.has("[MobileAdsManager] Could not create banner AdNetworkHandler: Unknown ad network id: IronSource"));
    EXPECT_TRUE(log.has("[MobileAdsManager] Could not create interstitial AdNetworkHandler: Unknown ad network id: Nope"));
    // An unknown reward network passes without a log line and shows only later, as reward ads that
    // are not enabled.
    EXPECT_FALSE(log.contains("Unity"));
    EXPECT_TRUE(ads.manager->networkHandlers.empty());
    EXPECT_FALSE(ads.manager->ShowInterstitialAd());
    EXPECT_TRUE(log.has("[MobileAdsManager] Interstitial ads are not enabled"));
    EXPECT_FALSE(ads.manager->ShowRewardAd());
    EXPECT_TRUE(log.has("[MobileAdsManager] Reward ads are not enabled"));
    ads.manager->ShowBannerAd();
    EXPECT_TRUE(log.has("[MobileAdsManager] Banner ads are not enabled"));
    // Without a banner handler the getters fall back to a height of 0 and the bottom position, so
    // a layout can ask for them at any time.
    EXPECT_EQ(ads.manager->GetBannerHeightInPixels(), 0.0f);
    EXPECT_EQ(ads.manager->GetBannerPosition(), game::BannerPosition::Bottom);
}
