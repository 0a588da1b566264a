/*
 * Checks the analytics, publisher and social services by the report lines they leave behind.
 * Reports are written as one line of JSON each into a shared file in the data folder, and the
 * cases compare those raw lines in exact text and order. The fixture gives each case its own data
 * folder and resets the three services, whose state is static. The publisher part also covers the
 * remote configuration, read from the content folder or set directly, and the defaults returned
 * when a value is missing or does not convert.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/services/AnalyticsSdk.h"
#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "engine/services/PublisherSdk.h"
#include "engine/services/SdkLog.h"
#include "engine/services/SocialSdk.h"
#include "support/LogCapture.h"
#include "tests/platform/TempDir.h"

using namespace engine;

namespace {

// Each test reports into its own data folder and reads the raw lines back.
class SdkTest : public ::testing::Test {
protected:
    TempDir data;
    std::string previousContent;
    // The data path is set before the resets, so that nothing a service writes from here on can
    // land in an earlier folder.
    void SetUp() override {
        App::setPersistentDataPath(data.str());
        previousContent = App::contentDir();
        AnalyticsSdk::reset();
        SocialSdk::reset();
        PublisherSdk::reset();
    }
    void TearDown() override {
        App::setContentDir(previousContent);
        PublisherSdk::reset();
        SocialSdk::reset();
    }
    // Returns the raw text, so field order and spacing are compared too. A file that was never
    // written gives an empty list.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::ifstream in(data.path / "analytics.jsonl");
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

}  // namespace

TEST_F(SdkTest, AnalyticsCallsAreOneLineEachInCallOrder) {
    AnalyticsSdk::initialize();
    AnalyticsSdk::progression(ProgressionStatus::Start, "Level 1");
    // The type of the third argument picks the field: a std::string becomes p2, an int as on the
    // next line becomes score.
    AnalyticsSdk::progression(ProgressionStatus::Start, "referrer_name", std::string("spinner"));
    AnalyticsSdk::progression(ProgressionStatus::Start, "is_on", 1);
    AnalyticsSdk::progression(ProgressionStatus::Complete, "Level 1");
    AnalyticsSdk::progression(ProgressionStatus::Fail, "Level 2");
    AnalyticsSdk::design("FirstAppLaunch");
    AnalyticsSdk::design("coins", 2.5f);

    EXPECT_TRUE(AnalyticsSdk::isInitialized());
    const std::vector<std::string> expected = {
        R"({"sdk":"analytics","call":"initialize"})",
        R"({"sdk":"analytics","call":"progression","status":"Start","p1":"Level 1"})",
        R"({"sdk":"analytics","call":"progression","status":"Start","p1":"referrer_name","p2":"spinner"})",
        R"({"sdk":"analytics","call":"progression","status":"Start","p1":"is_on","score":1})",
        R"({"sdk":"analytics","call":"progression","status":"Complete","p1":"Level 1"})",
        R"({"sdk":"analytics","call":"progression","status":"Fail","p1":"Level 2"})",
        R"({"sdk":"analytics","call":"design","event":"FirstAppLaunch"})",
        R"({"sdk":"analytics","call":"design","event":"coins","value":2.5})",
    };
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(SdkLog::readAll().size(), expected.size());
}

TEST_F(SdkTest, TextsWithQuotesAndLineBreaksStayOneLine) {
    AnalyticsSdk::design("a\"b\nc");
    auto l = lines();
    // The line break must be stored as an escape; a raw one would make two lines here and leave
    // neither valid JSON.
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(SdkLog::readAll().at(0)["event"], "a\"b\nc");
}

TEST_F(SdkTest, PublisherLevelReports) {
    // No initialisation comes first: these reports are accepted straight after a reset, unlike the
    // social ones.
    PublisherSdk::levelStarted(1);
    PublisherSdk::levelCompleted(1);
    PublisherSdk::levelFailed(24);
    const std::vector<std::string> expected = {
        R"({"sdk":"publisher","call":"levelStarted","level":1})",
        R"({"sdk":"publisher","call":"levelCompleted","level":1})",
        R"({"sdk":"publisher","call":"levelFailed","level":24})",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(SdkTest, RemoteConfigFromContentFileWithDefaults) {
    TempDir content;
    content.write("remote_config.json",
                  R"({"name":"blue","speed":8.5,"count":3,"count_text":"4","on":true,"on_text":"TRUE","word":"abc","list":[1]})");
    App::setContentDir(content.str());
    PublisherSdk::reloadRemoteConfig();

    // The type of the default decides what is returned. As text, 8.5 gives "8.5" and true gives
    // "true"; the list is not turned into text, so the default comes back.
    EXPECT_EQ(PublisherSdk::getRemoteValue("name", "red"), "blue");
    EXPECT_EQ(PublisherSdk::getRemoteValue("speed", std::string("x")), "8.5");
    EXPECT_EQ(PublisherSdk::getRemoteValue("on", "x"), "true");
    EXPECT_EQ(PublisherSdk::getRemoteValue("missing", "fallback"), "fallback");
    EXPECT_EQ(PublisherSdk::getRemoteValue("list", "fallback"), "fallback");

    EXPECT_EQ(PublisherSdk::getRemoteValue("count", 0), 3);
    EXPECT_EQ(PublisherSdk::getRemoteValue("count_text", 0), 4);
    EXPECT_EQ(PublisherSdk::getRemoteValue("word", 9), 9);   // does not convert: the default
    EXPECT_EQ(PublisherSdk::getRemoteValue("missing", -1), -1);

    EXPECT_FLOAT_EQ(PublisherSdk::getRemoteValue("speed", 1.0f), 8.5f);
    EXPECT_FLOAT_EQ(PublisherSdk::getRemoteValue("word", 1.0f), 1.0f);

    // Booleans also accept "TRUE" in capitals and the number 3.
    EXPECT_TRUE(PublisherSdk::getRemoteValue("on", false));
    EXPECT_TRUE(PublisherSdk::getRemoteValue("on_text", false));
    EXPECT_TRUE(PublisherSdk::getRemoteValue("count", false));
    EXPECT_TRUE(PublisherSdk::getRemoteValue("word", true));  // not a boolean text: the default
    EXPECT_FALSE(PublisherSdk::getRemoteValue("missing", false));

    // Tells only whether the key exists: "word" counts although it converted to neither a number
    // nor a boolean above.
    EXPECT_TRUE(PublisherSdk::hasRemoteValue("word"));
    EXPECT_FALSE(PublisherSdk::hasRemoteValue("missing"));
}

TEST_F(SdkTest, RemoteLookupIsReportedOncePerKeyUntilTheAnswerChanges) {
    PublisherSdk::setRemoteConfig(Json{{"mode", "a"}});
    // A value asked for in each frame must give one report, not 100. The second setRemoteConfig
    // changes the answer, so one more line follows, and the repeat after it adds none.
    for (int frame = 0; frame < 100; ++frame) PublisherSdk::getRemoteValue("mode", "none");
    PublisherSdk::setRemoteConfig(Json{{"mode", "b"}});
    PublisherSdk::getRemoteValue("mode", "none");
    PublisherSdk::getRemoteValue("mode", "none");
    const std::vector<std::string> expected = {
        R"({"sdk":"publisher","call":"remoteConfig","key":"mode","value":"a"})",
        R"({"sdk":"publisher","call":"remoteConfig","key":"mode","value":"b"})",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(SdkTest, BrokenOrMissingRemoteConfigGivesDefaults) {
    LogCapture log;
    TempDir content;
    content.write("remote_config.json", "[1, 2]");
    App::setContentDir(content.str());
    PublisherSdk::reloadRemoteConfig();
    EXPECT_EQ(PublisherSdk::getRemoteValue("k", 5), 5);
    EXPECT_TRUE(log.contains("is not a JSON object"));

    // An empty folder stands for a missing file: it is logged with another message, and defaults
    // still apply.
    TempDir empty;
    App::setContentDir(empty.str());
    PublisherSdk::reloadRemoteConfig();
    EXPECT_EQ(PublisherSdk::getRemoteValue("k", "d"), "d");
    EXPECT_TRUE(log.contains("No remote configuration"));
}

TEST_F(SdkTest, ShippedRemoteConfigIsAnObject) {
    Json j;
    std::string error;
    // SetUp leaves the content folder alone, so this reads the real file.
    ASSERT_TRUE(json::parseFile(App::contentDir() + "/remote_config.json", j, &error)) << error;
    EXPECT_TRUE(j.is_object());
}

TEST_F(SdkTest, SocialInitActivateAndEvents) {
    EXPECT_FALSE(SocialSdk::isInitialized());
    int initCalls = 0;
    std::vector<bool> shown;
    // The flag must already be set when the callback runs, because code in it may go on to log
    // events, which are refused before initialisation.
    SocialSdk::init([&] { ++initCalls; EXPECT_TRUE(SocialSdk::isInitialized()); },
                    [&](bool isShown) { shown.push_back(isShown); });
    EXPECT_EQ(initCalls, 1);
    SocialSdk::activateApp();
    SocialSdk::logAppEvent("spinner_opened");
    // nullopt leaves valueToSum out of the line. An empty object is still written as "params":{},
    // as in the purchase event, whereas leaving the argument out writes no params at all.
    SocialSdk::logAppEvent("spinner_award", std::nullopt, Json{{"item_name", "coins"}});
    SocialSdk::logAppEvent("settings_music_changed", std::nullopt, Json{{"is_on", 1}});
    SocialSdk::logAppEvent("purchase", 1.5f, Json::object());

    // The callback is told whether the game is shown, the opposite of covered: true here arrives
    // as false.
    SocialSdk::setGameCovered(true);
    SocialSdk::setGameCovered(false);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));

    const std::vector<std::string> expected = {
        R"({"sdk":"social","call":"init","initialized":true})",
        R"({"sdk":"social","call":"activateApp"})",
        R"({"sdk":"social","call":"logAppEvent","name":"spinner_opened"})",
        R"({"sdk":"social","call":"logAppEvent","name":"spinner_award","params":{"item_name":"coins"}})",
        R"({"sdk":"social","call":"logAppEvent","name":"settings_music_changed","params":{"is_on":1}})",
        R"({"sdk":"social","call":"logAppEvent","name":"purchase","valueToSum":1.5,"params":{}})",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(SdkTest, SocialCallsBeforeInitAreRefused) {
    LogCapture log;
    SocialSdk::activateApp();
    SocialSdk::logAppEvent("spinner_opened");
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(log.contains("before initialisation ignored"));
}

TEST_F(SdkTest, SocialInitFailureStillCallsBackAndStaysUninitialised) {
    SocialSdk::setAvailable(false);
    bool called = false;
    // The callback means that the attempt is over, not that it worked; a caller waiting for it
    // would wait forever if a failure stayed silent.
    SocialSdk::init([&] { called = true; }, nullptr);
    EXPECT_TRUE(called);
    EXPECT_FALSE(SocialSdk::isInitialized());
    SocialSdk::logAppEvent("x");
    // The failed init is itself reported, while the event after it adds no line.
    EXPECT_EQ(lines(), (std::vector<std::string>{R"({"sdk":"social","call":"init","initialized":false})"}));
    SocialSdk::setGameCovered(true);  // no hide callback given: nothing happens
}

TEST_F(SdkTest, UnwritableReportFileIsLoggedNotThrown) {
    LogCapture log;
    // A regular file where the data folder should be: the report file cannot be opened.
    data.write("blocker", "x");
    App::setPersistentDataPath((data.path / "blocker").string());
    EXPECT_NO_THROW(AnalyticsSdk::design("AppLaunch"));
    EXPECT_FALSE(SdkLog::write("analytics", "design"));
    // rfind with position 0 tests whether the message starts with the text. The failure has to be
    // logged as an Error.
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](auto& l) {
        return l.first == LogLevel::Error && l.second.rfind("[SdkLog] Cannot open", 0) == 0;
    }));
}
