// The real game, headless: the main scene, its level templates and pointer input only.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "engine/Engine.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/HeadlessSession.h"
#include "game/core/GameController.h"
#include "game/core/LevelScreen.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/RootController.h"
#include "support/FirstStart.h"

namespace {

const char* kCompleted = game::GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED;
const char* kStarted = game::GameConstants::LEVEL_EVENTS::LEVEL_STARTED;

// A data folder of its own, with a save document whose last completed level is `last`.
struct DataDir {
    std::filesystem::path path;
    explicit DataDir(int last) {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("fd_runner_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
        if (last >= 0) {
            std::ofstream(path / "save.json") << "{\"game_manager\": {\"last_level_completed\": " << last
                                              << ", \"num_coins\": 100, \"num_levels_till_next_ad\": 3, \"user_rated\": false}}";
        }
        engine::App::setPersistentDataPath(path.string());
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string save() const {
        std::ifstream in(path / "save.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// Counts the raises of one event on the bus of the loaded scene.
struct Count {
    int n = 0;
    explicit Count(const char* event) {
        game::EventManager::StartListening(event, game::EventListener(this, event, [this](game::EventParam&) { ++n; }));
    }
};

// The text of the active UI element named `name`, as the player sees it ("" when none is shown).
std::string shownText(game::HeadlessSession& session, const std::string& name) {
    std::string found;
    session.world().scenes.forEachObject([&](engine::GameObject& g) {
        if (g.name != name || !g.activeInHierarchy()) return;
        if (const engine::Text* t = g.getComponent<engine::Text>()) found = t->text;
    });
    return found;
}

// Plays on until the level-end panel has been revealed (its next button is offered).
bool untilTheLevelEndPanel(game::HeadlessSession& session) {
    return session.runUntil(
        [&] {
            game::GameController* c = session.gameController();
            return c && c->btnNextLevel && c->btnNextLevel->gameObject()->activeInHierarchy() &&
                   !shownText(session, "TxtResult").empty();
        },
        8);
}

}  // namespace

// As a player starts: a fresh data folder, the splash, then every template in one session. How
// the stack meets an obstacle or a judge depends on where in its physics step each level begins,
// and a knocked-off piece drags the next one after its random flight, so a few seeds are played.
class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, FromTheSplashTheBotWinsEveryTemplateWithDressesToSpare) {
    engine::Random::seed(static_cast<uint64_t>(GetParam()));
    DataDir data(-1);
    answerFirstStart(data.path);  // the consent card takes every touch until it is answered
    game::HeadlessSession session;
    ASSERT_TRUE(session.start("Splash"));
    game::AutoplayBot bot(session);
    std::vector<game::LevelReport> reports = bot.play(12);
    ASSERT_EQ(reports.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const game::LevelReport& r = reports[static_cast<size_t>(i)];
        EXPECT_EQ(r.templateIndex, i) << r.json();
        EXPECT_EQ(r.level, i + 1) << r.json();
        EXPECT_EQ(r.result, "success") << r.json();
        EXPECT_GE(r.judges, 12) << r.json();
        // Three dresses beyond the twelve judges: a near miss at an obstacle does not cost the level.
        EXPECT_GE(r.dressesAtFinish, 15) << r.json();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EveryLevel, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& p) { return "Seed" + std::to_string(p.param); });

TEST(Scenario, WithoutInputTheRunnerNeverMovesAndNoLevelCompletes) {
    DataDir data(-1);
    game::HeadlessSession session;
    ASSERT_TRUE(session.loadMainScene());
    Count completed(kCompleted);
    session.runUntil([] { return false; }, 20.0);
    game::RootController* runner = session.runner();
    ASSERT_NE(runner, nullptr);
    EXPECT_FALSE(runner->gameStarted);
    EXPECT_FLOAT_EQ(runner->transform().position().z, 0);
    EXPECT_EQ(completed.n, 0);
}

TEST(Scenario, OneBeginDragWithoutSteeringReachesTheFinishAndCompletes) {
    DataDir data(-1);
    answerFirstStart(data.path);
    game::HeadlessSession session;
    ASSERT_TRUE(session.loadMainScene());
    Count started(kStarted), completed(kCompleted);
    ASSERT_TRUE(session.runUntil([&] { return started.n == 1; }, 2));
    session.frames(30);
    // The level's progress bar shows only once the run is under way (the home screen's world row
    // has its place before).
    engine::GameObject* progress = session.world().find("HUD/LevelProgress");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(engine::CanvasGroup::effectiveAlpha(*progress), 0);
    // Down, then straight up the screen past the drag threshold: a drag begins, nothing sideways.
    session.pointerDown({540, 500});
    session.frame();
    session.pointerMove({540, 560});
    session.frame();
    session.pointerUp({540, 560});
    session.frame();
    game::RootController* runner = session.runner();
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(runner->gameStarted);
    session.frames(30);
    EXPECT_EQ(engine::CanvasGroup::effectiveAlpha(*progress), 1);
    // Up to the finish line every piece in the stack trails behind the head.
    int most = 0, ahead = 0;
    ASSERT_TRUE(session.runUntil(
        [&] {
            engine::GameObject* stack = runner->CollectiblesParent.get();
            if (stack && !runner->finishTrigger) {
                const float headZ = runner->rootObject->transform().position().z;
                most = std::max(most, stack->childCount() - 1);
                for (int i = 1; i < stack->childCount(); ++i)
                    if (stack->child(i)->transform().position().z > headZ - 0.5f) ++ahead;
            }
            return completed.n == 1;
        },
        120));
    EXPECT_GE(most, 4);
    EXPECT_EQ(ahead, 0);
    EXPECT_TRUE(runner->finishTrigger);
    EXPECT_EQ(engine::CanvasGroup::effectiveAlpha(*progress), 1);  // it stays for the result
    EXPECT_NEAR(runner->rootObject->transform().position().x, 0, 1e-4f);
}

// The level-end panel says what the level came to, for a success and for a soft fail.
TEST(Scenario, TheLevelEndPanelShowsTheVerdictTheJudgesDressedAndTheCoinsEarned) {
    {
        DataDir data(-1);
        answerFirstStart(data.path);
        game::HeadlessSession session;
        ASSERT_TRUE(session.loadMainScene());
        game::AutoplayBot bot(session);
        const std::vector<game::LevelReport> reports = bot.play(1);
        ASSERT_EQ(reports.size(), 1u);
        ASSERT_EQ(reports[0].result, "success") << reports[0].json();
        ASSERT_TRUE(untilTheLevelEndPanel(session));
        EXPECT_EQ(shownText(session, "TxtResult"), "SUCCESS!");
        // The praise word, spelt right, slid in; the soft fail's banner did not.
        engine::GameObject* praise = session.world().find("HUD/Banners/LevelSuccessTextSlot/LevelSuccessText");
        EXPECT_NEAR(engine::RectTransform::of(*praise).anchoredPosition().y, 0, 1);
        EXPECT_TRUE(std::regex_match(praise->find("Text")->getComponent<engine::Text>()->text,
                                     std::regex("(Amazing|Extraordinary|Marvelous|Fabulous|Fantastic|Awesome|Wonderful|Spectacular|Unbelievable)!")));
        EXPECT_NEAR(engine::RectTransform::of(*session.world().find("HUD/Banners/SoftFailSlot/SoftFail")).anchoredPosition().y, -150, 1);
        EXPECT_EQ(shownText(session, "TxtJudges"), "JUDGES DRESSED " + std::to_string(reports[0].judges) + "/12");
        EXPECT_GT(reports[0].coins, 0);
        EXPECT_EQ(shownText(session, "TxtEarned"), "COINS EARNED " + std::to_string(reports[0].coins));
    }
    {
        // One drag straight ahead and no steering: the pillar in the middle lane knocks the
        // stack off, too few judges are dressed.
        DataDir data(-1);
        answerFirstStart(data.path);
        game::HeadlessSession session;
        ASSERT_TRUE(session.loadMainScene());
        Count started(kStarted), completed(kCompleted);
        ASSERT_TRUE(session.runUntil([&] { return started.n == 1; }, 2));
        session.frames(30);
        session.pointerDown({540, 500});
        session.frame();
        session.pointerMove({540, 560});
        session.frame();
        session.pointerUp({540, 560});
        ASSERT_TRUE(session.runUntil([&] { return completed.n == 1; }, 120));
        game::RootController* runner = session.runner();
        ASSERT_NE(runner, nullptr);
        ASSERT_TRUE(runner->softFail);
        const int judges = runner->GirlCount;
        EXPECT_LT(judges, 12);
        ASSERT_TRUE(untilTheLevelEndPanel(session));
        const std::string missing = std::to_string(12 - judges);
        EXPECT_EQ(shownText(session, "TxtResult"), 12 - judges == 1 ? "1 MORE JUDGE NEEDED" : missing + " MORE JUDGES NEEDED");
        EXPECT_EQ(shownText(session, "TxtJudges"), "JUDGES DRESSED " + std::to_string(judges) + "/12");
        EXPECT_EQ(shownText(session, "TxtEarned"), "COINS EARNED 0") << "a soft fail pays nothing";
    }
}

// A soft fail is worth less than a success: no coins whatever was picked up, its own banner and no
// praise, and RETRY beside NEXT, which plays the level again. The obstacle that knocked the stack
// off showed it: "−N" at the stack, a flash and the knock-off sound.
TEST(Scenario, ASoftFailPaysNoCoinsShowsItsOwnBannerAndOffersRetryBesideNext) {
    DataDir data(-1);
    answerFirstStart(data.path);
    game::HeadlessSession session;
    ASSERT_TRUE(session.loadMainScene());
    Count started(kStarted), completed(kCompleted);
    ASSERT_TRUE(session.runUntil([&] { return started.n == 1; }, 2));
    session.frames(30);
    // One drag straight ahead and no steering: the pillar in the middle lane knocks pieces off.
    session.pointerDown({540, 500});
    session.frame();
    session.pointerMove({540, 560});
    session.frame();
    session.pointerUp({540, 560});
    std::string knockText;
    bool flashed = false;
    int knockSounds = 0;
    ASSERT_TRUE(session.runUntil(
        [&] {
            if (std::string t = shownText(session, "TxtKnockedOff"); !t.empty()) knockText = t;
            if (engine::GameObject* f = session.world().find("HUD/KnockOff/Flash"); f && f->activeInHierarchy()) flashed = true;
            session.world().scenes.forEachObject([&](engine::GameObject& g) {
                if (g.name == "sound_knock_off") ++knockSounds;
            });
            return completed.n == 1;
        },
        120));
    game::RootController* runner = session.runner();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->softFail);
    EXPECT_TRUE(std::regex_match(knockText, std::regex("\xE2\x88\x92[1-9][0-9]*"))) << knockText;
    EXPECT_TRUE(flashed);
    EXPECT_GT(knockSounds, 0) << "the knock-off sound played";
    const int picked = session.level()->getComponent<game::LevelScreen>()->coinsEarned;
    ASSERT_TRUE(untilTheLevelEndPanel(session));
    EXPECT_NE(data.save().find("\"num_coins\":100,"), std::string::npos) << picked << " coins picked up, none paid: " << data.save();
    engine::GameObject* banner = session.world().find("HUD/Banners/SoftFailSlot/SoftFail");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->find("Text")->getComponent<engine::Text>()->text, "SO CLOSE!");
    EXPECT_NEAR(engine::RectTransform::of(*banner).anchoredPosition().y, 0, 1) << "the soft fail's own banner slid in";
    engine::GameObject* praise = session.world().find("HUD/Banners/LevelSuccessTextSlot/LevelSuccessText");
    ASSERT_NE(praise, nullptr);
    EXPECT_NEAR(engine::RectTransform::of(*praise).anchoredPosition().y, -150, 1) << "no praise banner slid in";

    // RETRY and NEXT side by side, RETRY on the left.
    game::GameController* controller = session.gameController();
    engine::GameObject* retry = session.world().find("HUD/LevelEnd/BtnRetryLevel");
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(retry->activeInHierarchy());
    auto screenRect = [](engine::GameObject& g) {
        auto* rt = g.getComponent<engine::RectTransform>();
        auto c = rt->worldCorners();
        return std::pair{rt->worldToScreenPoint(c[0]), rt->worldToScreenPoint(c[2])};
    };
    const auto [retryMin, retryMax] = screenRect(*retry);
    const auto [nextMin, nextMax] = screenRect(*controller->btnNextLevel->gameObject());
    EXPECT_LT(retryMax.x, nextMin.x);
    EXPECT_NEAR(retryMin.y + retryMax.y, nextMin.y + nextMax.y, 2.0f) << "on one row (NEXT pulses around its centre)";
    EXPECT_GE(retryMin.x, 0);
    EXPECT_LE(nextMax.x, 1080);
    const engine::Vec2 at = (retryMin + retryMax) * 0.5f;
    session.pointerDown(at);
    session.frame();
    session.pointerUp(at);
    ASSERT_TRUE(session.runUntil([&] { return started.n == 2; }, 3));
    EXPECT_EQ(controller->currentLevel, 0) << "the same level again";
    EXPECT_FALSE(retry->activeInHierarchy());
}

TEST(Scenario, TheCommandLineBotPlaysOnFromTheSavedProgress) {
    DataDir data(2);  // levels 1 to 3 are done
    answerFirstStart(data.path);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // As `fabricdash --autoplay` starts: on the splash scene, which loads the main scene.
    ASSERT_EQ(game::AutoplayBot::runCommandLine(2, out, nullptr, "Splash"), 0);
    std::rewind(out);
    std::vector<std::string> lines;
    char buf[512];
    while (std::fgets(buf, sizeof buf, out)) lines.emplace_back(buf);
    std::fclose(out);
    ASSERT_EQ(lines.size(), 2u);
    const std::regex shape(
        R"re(\{"level":(\d+),"template":(\d+),"result":"(success|soft_fail|failed)","judges":\d+,"stack_at_finish":\d+,)re"
        R"re("dresses_at_finish":\d+,"knocked_off":\d+,"missed":\d+,"coins":(\d+),"seconds":\d+\.\d\d\}\n)re");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, shape)) << lines[0];
    EXPECT_EQ(m[1], "4");
    EXPECT_EQ(m[2], "3");
    EXPECT_EQ(m[3], "success");
    int earned = std::stoi(m[4]);
    EXPECT_GT(earned, 0);  // the bot's lanes carry coins
    ASSERT_TRUE(std::regex_match(lines[1], m, shape)) << lines[1];
    EXPECT_EQ(m[1], "5");
    if (m[3] == "success") earned += std::stoi(m[4]);
    // Coins picked up are paid once per successful level; level 5 ends a group of five: its gift.
    EXPECT_NE(data.save().find("\"num_coins\":" + std::to_string(100 + earned + 100)), std::string::npos) << earned << " " << data.save();
    // The progress was kept: two more levels completed.
    EXPECT_NE(data.save().find("\"last_level_completed\":4"), std::string::npos) << data.save();
}

TEST(Scenario, TheScreenIsNeverBlackBeforeTheFirstLevelNorAtTheLevelSwitch) {
    DataDir data(-1);
    answerFirstStart(data.path);
    game::HeadlessSession session;
    session.world().system<engine::RenderSystem>().setBuildingFrames(true);
    ASSERT_TRUE(session.loadMainScene());
    Count started(kStarted);
    int frames = 0, black = 0;
    auto check = [&] {
        const engine::RenderFrame& f = session.world().system<engine::RenderSystem>().lastFrame();
        ++frames;
        if (!f.camera.valid || f.camera.clearColor == engine::Color(0, 0, 0, 1)) ++black;
    };
    game::AutoplayBot bot(session);
    for (int i = 0; i < 30; ++i) {
        bot.step();
        check();
    }
    EXPECT_EQ(started.n, 1);
    // Play the level to its end, then on through the switch to the next one.
    ASSERT_EQ(bot.play(1).size(), 1u);
    const int before = started.n;
    for (int i = 0; i < 60 * 8 && started.n == before; ++i) {
        bot.step();
        check();
    }
    EXPECT_EQ(started.n, before + 1);
    EXPECT_EQ(black, 0) << "of " << frames << " frames";
}
