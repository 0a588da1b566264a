/*
 * Drives the analytics front, the SDK start-up component and the remote-config listener, then
 * checks what they did. The SDKs append their calls to a shared log, and most tests compare that
 * log as exact JSON text, so order, field names and the absence of extra calls are all checked.
 * The SDK state and the log outlive a single object, so each test that touches them first takes a
 * temporary data directory and then an SdkReset. Whether the social SDK was initialised beforehand
 * decides whether an event reaches it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/PublisherSdk.h"
#include "engine/services/SdkLog.h"
#include "engine/services/SocialSdk.h"
#include "engine/time/Time.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemoteConfigListener.h"
#include "game/services/SDKManager.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using game::AnalyticsManager;
using EventName = game::AnalyticsManager::EventName;
using ParamName = game::AnalyticsManager::ParamName;

namespace {

// Reads the whole log again on each call and turns each entry into its JSON text. The result grows
// during a test, so a caller who wants only new lines must remember the earlier size.
std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (auto& l : engine::SdkLog::readAll()) out.push_back(l.dump());
    return out;
}

// Resets the three SDKs on entry and again on exit, so a test neither inherits their static state
// nor leaves any behind. It is declared after TempDataDir and is therefore destroyed first, while
// the directory still exists.
struct SdkReset {
    SdkReset() { reset(); }
    ~SdkReset() { reset(); }
    static void reset() {
        engine::SocialSdk::reset();
        engine::AnalyticsSdk::reset();
        engine::PublisherSdk::reset();
    }
};

}  // namespace

TEST(AnalyticsManager, EachFormReachesTheSocialAndTheAnalyticsSdk) {
    // `expected` holds every line that one send must add, in order; `what` only labels a failure.
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<std::string> expected;
    };
    // The social SDK gets the event name and its parameters, while the analytics SDK gets the
    // parameter name as p1. A text value becomes p2 and a number becomes score:
    // "settings_music_changed", "is_on", 1 gives p1 "is_on" and score 1. With no parameter, p1 is
    // the fixed text "GA_Event". A map is sent as one event per entry in key order, so item_name
    // goes out before page_name although it is written second.
    const Case cases[] = {
        {"name", [] { AnalyticsManager::sendEvent(EventName::interstitial_ad_shown); },
         {R"({"sdk":"social","call":"logAppEvent","name":"interstitial_ad_shown"})",
          R"({"sdk":"analytics","call":"progression","status":"Start","p1":"GA_Event"})"}},
        {"text", [] { AnalyticsManager::sendEvent(EventName::store_opened, ParamName::referrer_name, std::string("not_enough_coins")); },
         {R"({"sdk":"social","call":"logAppEvent","name":"store_opened","params":{"referrer_name":"not_enough_coins"}})",
          R"({"sdk":"analytics","call":"progression","status":"Start","p1":"referrer_name","p2":"not_enough_coins"})"}},
        {"integer on", [] { AnalyticsManager::sendEvent("settings_music_changed", "is_on", 1); },
         {R"({"sdk":"social","call":"logAppEvent","name":"settings_music_changed","params":{"is_on":1}})",
          R"({"sdk":"analytics","call":"progression","status":"Start","p1":"is_on","score":1})"}},
        {"integer off", [] { AnalyticsManager::sendEvent("settings_vibration_changed", "is_on", 0); },
         {R"({"sdk":"social","call":"logAppEvent","name":"settings_vibration_changed","params":{"is_on":0}})",
          R"({"sdk":"analytics","call":"progression","status":"Start","p1":"is_on","score":0})"}},
        {"literal text", [] { AnalyticsManager::sendEvent("themes_opened", "referrer_name", "topBar"); },
         {R"({"sdk":"social","call":"logAppEvent","name":"themes_opened","params":{"referrer_name":"topBar"}})",
          R"({"sdk":"analytics","call":"progression","status":"Start","p1":"referrer_name","p2":"topBar"})"}},
        {"map of texts, in key order",
         [] { AnalyticsManager::sendEvent("spinner_award", std::map<std::string, std::string>{{"page_name", "b"}, {"item_name", "a"}}); },
         {R"({"sdk":"social","call":"logAppEvent","name":"spinner_award","params":{"item_name":"a"}})",
          R"({"sdk":"analytics","call":"progression","status":"Start","p1":"item_name","p2":"a"})",
          R"({"sdk":"social","call":"logAppEvent","name":"spinner_award","params":{"page_name":"b"}})",
          R"({"sdk":"analytics","call":"progression","status":"Start","p1":"page_name","p2":"b"})"}},
        {"map of numbers", [] { AnalyticsManager::sendEvent("x", std::map<std::string, int>{{"n", 7}}); },
         {R"({"sdk":"social","call":"logAppEvent","name":"x","params":{"n":7}})",
          R"({"sdk":"analytics","call":"progression","status":"Start","p1":"n","score":7})"}},
        {"ignored reports", [] {
             // These calls are accepted but must add no line to either SDK, hence the empty
             // expected list.
             AnalyticsManager::sendEarnCoinEvent(5);
             AnalyticsManager::sendSpentCoinEvent("item", 5);
             AnalyticsManager::sendLevelStartEvent(1);
             AnalyticsManager::sendLevelEndEvent(1);
             AnalyticsManager::sendTutorialEvent(true);
             AnalyticsManager::setCurrentScreen("home", "Screen");
         },
         {}},
    };
    for (const Case& c : cases) {
        TempDataDir data;
        SdkReset sdks;
        // Without this call the front would skip the social SDK and half of the expected lines
        // would be absent.
        engine::SocialSdk::init({}, {});
        // Initialising the social SDK writes lines of its own, so the comparison starts after
        // them.
        const size_t before = lines().size();
        c.send();
        auto all = lines();
        // Comparing the entire tail rather than searching it makes an extra or doubled line fail
        // too.
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.expected) << c.what;
    }
}

// Leaves out the init call on purpose, so the front has to check readiness itself and still pass
// both events to analytics.
TEST(AnalyticsManager, BeforeTheSocialSdkIsReadyOnlyTheAnalyticsSdkHearsTheEvent) {
    TempDataDir data;
    SdkReset sdks;
    LogCapture log;
    AnalyticsManager::sendEvent(EventName::spinner_used);
    AnalyticsManager::sendEvent("remove_ads_clicked", "referrer_name", "level_end");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           R"({"sdk":"analytics","call":"progression","status":"Start","p1":"GA_Event"})",
                           R"({"sdk":"analytics","call":"progression","status":"Start","p1":"referrer_name","p2":"level_end"})"}));
    EXPECT_FALSE(log.contains("logAppEvent before initialisation"));  // the front asks first
}

TEST(AnalyticsManager, EventAndParameterNamesAreTheirValuesNames) {
    EXPECT_EQ(AnalyticsManager::nameOf(EventName::hint_used), "hint_used");
    EXPECT_EQ(AnalyticsManager::nameOf(EventName::rewarded_ad_closed_b4_end), "rewarded_ad_closed_b4_end");
    EXPECT_EQ(AnalyticsManager::nameOf(EventName::interstitial_ad_shown), "interstitial_ad_shown");
    EXPECT_EQ(AnalyticsManager::nameOf(EventName::remove_ads_clicked), "remove_ads_clicked");
    // Pins the numeric position of the enumerator: adding or removing a name before it shifts the
    // number and fails here.
    EXPECT_EQ(static_cast<int>(EventName::remove_ads_clicked), 26);
    EXPECT_EQ(AnalyticsManager::nameOf(ParamName::referrer_name), "referrer_name");
}

TEST(SDKManager, StartsTheSocialSdkThenTheAnalyticsSdk) {
    TempDataDir data;
    SdkReset sdks;
    TestWorld t;
    t.make("SDKManager")->addComponent<game::SDKManager>();
    t.frames(1);
    // The order is part of the contract: social init, then activation, and analytics last.
    EXPECT_EQ(lines(), (std::vector<std::string>{R"({"sdk":"social","call":"init","initialized":true})",
                                                 R"({"sdk":"social","call":"activateApp"})",
                                                 R"({"sdk":"analytics","call":"initialize"})"}));
    EXPECT_TRUE(engine::AnalyticsSdk::isInitialized());

    // The social SDK's own screens cover the game: it stands still until they are gone.
    engine::SocialSdk::setGameCovered(true);
    // Covering the game sets the global time scale to 0, and uncovering restores 1, so the test
    // also leaves the clock running for later ones.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::SocialSdk::setGameCovered(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(SDKManager, AFailedSocialStartIsLoggedAndAnalyticsStillStarts) {
    TempDataDir data;
    SdkReset sdks;
    LogCapture log;
    // Has to come before the component is made, because the component starts the SDK by itself.
    engine::SocialSdk::setAvailable(false);
    TestWorld t;
    t.make("SDKManager")->addComponent<game::SDKManager>();
    t.frames(1);
    EXPECT_TRUE(log.has("Failed to Initialize the Facebook SDK"));
    // No activateApp line may follow the failed init, yet analytics is initialised all the same.
    EXPECT_EQ(lines(), (std::vector<std::string>{R"({"sdk":"social","call":"init","initialized":false})",
                                                 R"({"sdk":"analytics","call":"initialize"})"}));
}

TEST(RemoteConfigListener, MatchingValuesRunOnStartOnceAndOnUpdateEveryFrame) {
    TempDataDir data;
    SdkReset sdks;
    engine::PublisherSdk::setRemoteConfig({{"show_rate_us", "true"}, {"level_order", "default"}});
    TestWorld t;
    engine::GameObject* g = t.make("Listener");
    // The object stays inactive while its fields are filled, so the listener does not start with
    // an empty list.
    g->setActive(false);
    auto* l = g->addComponent<game::RemoteConfigListener>();
    l->defaultValue = "missing";
    l->remoteListenerInfos.resize(3);
    int starts[3] = {}, updates[3] = {};
    // The three rows cover a key whose value matches, a key whose value differs, and an absent key
    // whose wanted value equals defaultValue.
    const char* keys[3][2] = {{"show_rate_us", "true"}, {"level_order", "shuffled"}, {"not_there", "missing"}};
    for (int i = 0; i < 3; ++i) {
        l->remoteListenerInfos[i].key = keys[i][0];
        l->remoteListenerInfos[i].value = keys[i][1];
        // The counters are captured by reference but `i` by value, because the callbacks run after
        // the loop has ended.
        l->remoteListenerInfos[i].onStart.addListener([&starts, i] { ++starts[i]; });
        l->remoteListenerInfos[i].onUpdate.addListener([&updates, i] { ++updates[i]; });
    }
    g->setActive(true);
    t.frames(3);
    EXPECT_EQ(starts[0], 1);
    // Three frames give three updates, so the frame that runs onStart already runs onUpdate as
    // well.
    EXPECT_EQ(updates[0], 3);
    EXPECT_EQ(starts[1], 0);  // the value differs
    EXPECT_EQ(updates[1], 0);
    EXPECT_EQ(starts[2], 1);  // a missing key answers the default value
    EXPECT_EQ(updates[2], 3);
}

TEST(RemoteConfigListener, TheShippedSceneSetsTheUpdateButtonFromTheRemoteConfiguration) {
    // Both values are tried, so a flag stuck at either one fails in one of the two rounds.
    for (const char* value : {"true", "false"}) {
        TempDataDir data;
        SdkReset sdks;
        engine::PublisherSdk::setRemoteConfig({{"update_available", value}});
        {
            // The inner scope destroys the world before the SDK reset and before the data
            // directory goes away.
            engine::World world;
            ASSERT_TRUE(world.scenes.loadScene("MainScene"));
            world.frame(1.0 / 60.0);
            ASSERT_NE(game::SDKManager::Instance(), nullptr);
            EXPECT_EQ(game::SDKManager::Instance()->isAppUpdateAvailable, std::string(value) == "true") << value;
            world.applicationQuit();
        }
    }
}
