#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/services/SdkLog.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/SplashController.h"
#include "game/foundation/DispatcherHelper.h"
#include "support/Files.h"
#include "support/LogCapture.h"

namespace {

// Log lines with the frame and game time they were written at.
struct TimedLog {
    struct Line {
        long long frame;
        double time;
        std::string text;
    };
    std::vector<Line> lines;
    int id;
    TimedLog() {
        // The sink captures this, so the object must stay where it was built, and the destructor
        // must remove the sink before the lines go away.
        id = engine::Log::addSink([this](engine::LogLevel, const std::string& s) {
            lines.push_back({engine::Time::frameCount(), engine::Time::time(), s});
        });
    }
    ~TimedLog() { engine::Log::removeSink(id); }
    std::vector<std::string> loading() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.text.rfind("<Loading", 0) == 0) out.push_back(l.text);
        return out;
    }
    // The pointer leads into the vector and may dangle as soon as another line is logged, so use
    // it before running more frames.
    const Line* find(const std::string& text) const {
        for (auto& l : lines)
            if (l.text == text) return &l;
        return nullptr;
    }
};

struct GameRun {
    engine::World world;
    explicit GameRun(const std::string& scene) {
        // The dispatcher is created before the scene loads, so it is already there when the
        // scene's objects run their creation steps.
        game::DispatcherHelper::CreateInstance();
        EXPECT_TRUE(world.scenes.loadScene(scene));
    }
    // Quitting happens in the destructor body, while the world member is still alive.
    ~GameRun() { world.applicationQuit(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60.0);
    }
    // Gives the last child of the container, or null when the container is absent or has no
    // children.
    engine::GameObject* level() {
        engine::GameObject* c = world.find("LevelContainer");
        return c && c->childCount() ? c->child(c->childCount() - 1) : nullptr;
    }
};

int progressionStarts() {
    int n = 0;
    // Each matching record adds 1, because the bool converts to a number; a record without these
    // fields falls back to empty strings and adds 0.
    for (auto& l : engine::SdkLog::readAll()) n += l.value("call", "") == "progression" && l.value("status", "") == "Start";
    return n;
}

}  // namespace

TEST(Startup, TheSplashWaitsThreeSecondsThenLoadsTheMainSceneWithASmoothedBar) {
    TempDataDir data;
    TimedLog log;
    GameRun run("Splash");
    engine::Slider* bar = run.world.find("SplashCanvas/ProgressBar")->getComponent<engine::Slider>();
    run.frames(1);  // the splash's first frame
    const double firstFrameTime = engine::Time::time();
    EXPECT_EQ(run.world.find("SplashCanvas/TxtApp")->getComponent<engine::Text>()->text, "Fabric Dash");
    // While the splash waits, the main scene is built in the background and the bar fills with
    // the wait, frame by frame, towards the built mark.
    auto* splash = run.world.find("SplashCanvas")->getComponent<game::SplashController>();
    float before = bar->value();
    for (int f = 0; f < 179; ++f) {
        run.frames(1);
        EXPECT_GT(bar->value(), before) << "frame " << f;
        before = bar->value();
    }
    EXPECT_TRUE(log.loading().empty());
    EXPECT_NEAR(bar->value(), game::SplashController::kBuiltProgress, 0.01f);
    EXPECT_GT(run.world.scenes.preparedProgress(), 0.0f);

    run.frames(1);
    const TimedLog::Line* first = log.find("<Loading Scene : MainScene : 29>");
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->time - firstFrameTime, 3.0, 1e-6);
    // The logged curve goes on as before; the bar never moves back to it.
    EXPECT_FLOAT_EQ(splash->progress, 0.25f + 0.75f * 0.05f);
    EXPECT_GE(bar->value(), before);
    run.frames(1);
    EXPECT_FLOAT_EQ(splash->progress, 0.25f + 0.75f * 0.05f + (0.75f - 0.75f * 0.05f) * 0.05f);
    EXPECT_GE(bar->value(), before);
    // The load completes: a full bar on the splash's last frame (read as it says so; the splash
    // is gone at the end of that frame).
    float barAtCompletion = -1;
    const int sink = engine::Log::addSink([&](engine::LogLevel, const std::string& s) {
        if (s.rfind("<Loading Complete", 0) == 0) barAtCompletion = bar->value();
    });
    run.frames(5);
    engine::Log::removeSink(sink);
    EXPECT_FLOAT_EQ(barAtCompletion, 1.0f);

    const std::vector<std::string> loading = log.loading();
    ASSERT_GE(loading.size(), 3u);
    EXPECT_EQ(loading[0], "<Loading Scene : MainScene : 29>");
    EXPECT_EQ(loading[1], "<Loading Scene : MainScene : 32>");
    int last = 0;
    for (size_t i = 0; i + 1 < loading.size(); ++i) {
        const std::string prefix = "<Loading Scene : MainScene : ";
        ASSERT_EQ(loading[i].rfind(prefix, 0), 0u) << loading[i];
        const int value = std::stoi(loading[i].substr(prefix.size()));
        EXPECT_GT(value, last);
        EXPECT_LT(value, 100);
        last = value;
    }
    EXPECT_EQ(loading.back(), "<Loading Complete : MainScene : 100>");

    // The main scene replaced the splash; the first level follows 0.2 s after its managers. Until
    // it shows, the splash's look covers the main scene (no empty sky, no unlabelled HUD), and it
    // goes away the frame after the level is built, as its camera takes over.
    EXPECT_EQ(run.world.find("SplashCanvas"), nullptr);
    ASSERT_NE(game::GameManager::Instance(), nullptr);
    EXPECT_EQ(progressionStarts(), 0);
    engine::GameObject* curtain = run.world.find("StartCurtain");
    ASSERT_NE(curtain, nullptr);
    EXPECT_TRUE(curtain->activeInHierarchy());
    EXPECT_EQ(run.world.find("StartCurtain/TxtApp")->getComponent<engine::Text>()->text, "Fabric Dash");
    int frames = 0;
    while (!run.level() && frames < 60) {
        run.frames(1);
        ++frames;
        EXPECT_TRUE(curtain->activeInHierarchy()) << "frame " << frames;
    }
    EXPECT_LE(frames, 12);
    ASSERT_NE(run.level(), nullptr);
    EXPECT_EQ(run.level()->name, "Level01");
    EXPECT_EQ(progressionStarts(), 1);
    EXPECT_TRUE(curtain->activeInHierarchy());
    run.frames(1);
    EXPECT_FALSE(curtain->activeInHierarchy());
    run.frames(30);
    EXPECT_FALSE(curtain->activeInHierarchy());
}

TEST(Startup, ASplashWithoutTitleOrBarStillLoads) {
    TempDataDir data;
    GameRun run("Splash");
    auto* splash = run.world.find("SplashCanvas")->getComponent<game::SplashController>();
    splash->txtApp = nullptr;
    splash->progressSlider = nullptr;
    // Loading begins at frame 181, as in the test above; the remaining nine frames leave time for
    // it to finish.
    run.frames(190);
    EXPECT_NE(game::GameManager::Instance(), nullptr);
    EXPECT_EQ(run.world.find("SplashCanvas"), nullptr);
}

// The main scene's objects in another order: each manager's creation step then runs at another
// moment, and every order must come up the same.
TEST(Startup, TheMainSceneComesUpTheSameWhateverTheOrderOfItsManagers) {
    engine::Json doc = engine::ContentLoader::readFile("scenes/MainScene.json");
    struct Outcome {
        std::string level;
        std::string save;
        std::vector<std::string> log;
    };
    TempDataDir data;  // one folder for every run, so the logged save path is the same
    // Plays one complete run from an emptied folder. A negative lastCompleted means that no save
    // file is written, so the run is a first start.
    auto runOnce = [&](const engine::Json& scene, int lastCompleted) {
        std::filesystem::remove_all(data.path);
        engine::App::setPersistentDataPath(data.path);
        if (lastCompleted >= 0) {
            std::filesystem::create_directories(data.path);
            std::ofstream(data.file("save.json"))
                << R"({"game_manager":{"last_level_completed":)" << lastCompleted
                << R"(,"num_coins":40,"num_levels_till_next_ad":1,"user_rated":false}})";
        }
        Outcome out;
        // The capture is declared outside the world's block, so it also records lines written
        // while the world quits and is destroyed.
        LogCapture log;
        {
            engine::World world;
            game::DispatcherHelper::CreateInstance();
            auto built = std::make_unique<engine::Scene>("MainScene");
            for (auto& root : engine::ContentLoader::buildObjects(scene, "MainScene.json")) built->adopt(std::move(root));
            world.scenes.addScene(std::move(built), true);
            // One second of play is well past the 0.2 s after which the first level appears.
            for (int i = 0; i < 60; ++i) world.frame(1.0 / 60.0);
            engine::GameObject* container = world.find("LevelContainer");
            out.level = container && container->childCount() ? container->child(0)->name : "none";
            if (auto* m = game::GameManager::Instance()) m->AddCoins(5, "test");
            world.applicationQuit();
        }
        // The save is read only after the world has quit and gone, so what quitting writes is
        // included.
        out.save = readFile(data.file("save.json"));
        for (auto& [level, line] : log.lines) out.log.push_back(line);
        // The order of the managers changes the order of their log lines, so the lines are sorted
        // and only their content is compared.
        std::sort(out.log.begin(), out.log.end());
        return out;
    };
    for (int lastCompleted : {-1, 4}) {
        const Outcome reference = runOnce(doc, lastCompleted);
        // The saved value counts levels from zero: 4 stands for the fifth level, so the run opens
        // Level06.
        EXPECT_EQ(reference.level, lastCompleted < 0 ? "Level01" : "Level06");
        // A first start ends with 100 + 5 coins, and the saved game with 40 + 5.
        EXPECT_NE(reference.save.find(lastCompleted < 0 ? R"("num_coins":105)" : R"("num_coins":45)"), std::string::npos)
            << reference.save;
        // The seed is fixed and the generator is made anew for each starting state, so both are
        // tried with the same orders and a failure can be repeated.
        std::mt19937 rng(7);
        for (int order = 0; order < 4; ++order) {
            engine::Json shuffled = doc;
            std::shuffle(shuffled["objects"].begin(), shuffled["objects"].end(), rng);
            if (order == 0) std::reverse(shuffled["objects"].begin(), shuffled["objects"].end());
            const Outcome o = runOnce(shuffled, lastCompleted);
            std::string names;
            for (auto& obj : shuffled["objects"]) names += obj.value("name", "?") + " ";
            EXPECT_EQ(o.level, reference.level) << names;
            // The same records; their order in the document follows the order the managers registered.
            const nlohmann::json mine = nlohmann::json::parse(o.save), theirs = nlohmann::json::parse(reference.save);
            // Objects of nlohmann::json keep their keys sorted, so the comparison ignores key
            // order but still sees a missing or changed record.
            EXPECT_EQ(mine, theirs) << names;
            EXPECT_EQ(o.log, reference.log) << names;
        }
    }
}
