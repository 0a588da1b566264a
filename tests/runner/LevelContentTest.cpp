// The level templates and runner figures as authored: each level is a playable runway.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "game/core/LevelScreen.h"
#include "game/runner/CameraBehaviour.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/DressController.h"
#include "game/runner/FinishController.h"
#include "game/runner/GirlController.h"
#include "game/runner/PatternChanger.h"
#include "game/runner/RootController.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Passes on each object that forEachInHierarchy visits, so the checks below can be written as
// small lambdas.
template <class F> void each(GameObject& root, F&& f) {
    root.forEachInHierarchy([&](GameObject& g) { f(g); });
}

// What a level holds, gathered in one walk. The start values lie beyond any real position so that
// the first find replaces them. Without a finish line finishZ stays at 1e9 and every gate would
// seem to lie before it, which is why the number of finish lines is checked on its own.
struct Census {
    int pieces = 0, judges = 0, clothingGates = 0, obstacles = 0, finishLines = 0;
    // A set, so two gates of the same name count as one pattern.
    std::set<std::string> patternGates;
    float finishZ = 1e9f, lastPieceZ = -1e9f, maxPieceX = 0;
    std::vector<float> clothingGateZ;
};

Census count(GameObject& level) {
    Census c;
    each(level, [&](GameObject& g) {
        const float z = g.transform().position().z;
        // Tag and component must both be there. The head of the stack is tagged "inStack", so it
        // is not counted as a piece to collect.
        if (g.compareTag("collectible") && g.getComponent<game::CollectibleBehaviour>()) {
            ++c.pieces;
            c.lastPieceZ = std::max(c.lastPieceZ, z);
            // The distance from the middle, whichever the side: pieces at -2 and 2 both count as
            // 2.
            c.maxPieceX = std::max(c.maxPieceX, std::fabs(g.transform().position().x));
        }
        if (g.compareTag("girl") && g.getComponent<game::GirlController>()) ++c.judges;
        if (g.compareTag("Transformer")) {
            ++c.clothingGates;
            c.clothingGateZ.push_back(z);
        }
        if (g.compareTag("PatternChanger") && g.getComponent<game::PatternChanger>()) c.patternGates.insert(g.name);
        if (g.compareTag("Obstacle")) ++c.obstacles;
        if (g.compareTag("FinishLine")) {
            ++c.finishLines;
            // With several finish lines the last one visited would win; the test expects exactly
            // one.
            c.finishZ = z;
        }
    });
    return c;
}

}  // namespace

class LevelTemplate : public ::testing::TestWithParam<int> {};

TEST_P(LevelTemplate, IsARunwayWithEverythingAPlayerMeets) {
    char name[32];
    // The parameter counts from 0 and the file names from 1 with two digits: 0 gives
    // levels/level01 and 11 gives levels/level12.
    std::snprintf(name, sizeof name, "levels/level%02d", GetParam() + 1);
    GameObject* level = engine::ContentLoader::loadTemplate(name);
    // These assertions stop the test before a null pointer is followed; the EXPECT checks let it
    // go on and report more than one problem.
    ASSERT_NE(level, nullptr) << name;
    ASSERT_NE(level->getComponent<game::LevelScreen>(), nullptr);
    auto* screen = level->getComponent<game::LevelScreen>();
    ASSERT_TRUE(screen->startCam) << name;
    ASSERT_TRUE(screen->winCam) << name;
    EXPECT_FALSE(screen->startCam->enabled());  // viewpoints are markers, never drawn through

    game::RootController* runner = level->getComponentInChildren<game::RootController>(true);
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->rootObject);
    auto* head = runner->rootObject->getComponent<game::CollectibleBehaviour>();
    ASSERT_NE(head, nullptr);
    // The head has to start as a collected first child: it is the piece the rest of the stack is
    // built on, and no contact collects it.
    EXPECT_TRUE(head->firstChild && head->isCollected);
    EXPECT_EQ(runner->rootObject->tag, "inStack");
    ASSERT_TRUE(runner->finishController);

    // Exactly one main camera, and it follows this runner.
    int mainCameras = 0;
    // The tag alone is not enough: an object counts only if it also has a Camera component, so a
    // bare tagged marker neither satisfies this check nor breaks it.
    each(*level, [&](GameObject& g) {
        if (g.compareTag("MainCamera") && g.getComponent<engine::Camera>()) ++mainCameras;
    });
    EXPECT_EQ(mainCameras, 1);
    auto* follow = level->getComponentInChildren<game::CameraBehaviour>(true);
    ASSERT_NE(follow, nullptr);
    // The follower must hold this very runner; with another or none the view would not go along
    // with the stack.
    EXPECT_EQ(follow->rootController.get(), runner);

    Census c = count(*level);
    // The finish tests need twelve dressed judges for a success, so 14 judges and 14 pieces leave
    // the player two to spare.
    EXPECT_GE(c.judges, 14) << name;
    // A piece starts at stage 0, gains one stage per gate and counts as a dress from stage 2, so
    // fewer than two gates could never make a dress. A third gate takes it to stage 3, its last
    // model.
    EXPECT_GE(c.clothingGates, 2) << name;
    EXPECT_LE(c.clothingGates, 3) << name;  // the pieces have four models: stages 0 to 3
    EXPECT_EQ(c.finishLines, 1) << name;
    EXPECT_GE(c.obstacles, 2) << name;
    EXPECT_GE(c.patternGates.size(), 4u) << name;
    EXPECT_GE(c.pieces, 14) << name;
    EXPECT_LE(c.maxPieceX, runner->xOffset) << name;  // every piece lies within the sideways band
    for (float z : c.clothingGateZ) EXPECT_LT(z, c.finishZ) << name;
    // Pieces lie before the first clothing gate, so they can all become dresses.
    EXPECT_LT(c.lastPieceZ, *std::min_element(c.clothingGateZ.begin(), c.clothingGateZ.end())) << name;

    // Every pattern gate's name is a pattern key of every model of every piece.
    each(*level, [&](GameObject& g) {
        auto* dress = g.getComponent<game::DressController>();
        if (!dress) return;
        std::set<std::string> keys(dress->patternNames.begin(), dress->patternNames.end());
        for (const std::string& gate : c.patternGates) EXPECT_TRUE(keys.count(gate)) << name << ": " << gate;
        // The lists are paired by index, so a name without a material, or the reverse, would shift
        // or lose an entry.
        EXPECT_EQ(dress->patternNames.size(), dress->patternMats.size());
        auto* item = dress->collectibleBehaviour.get();
        // An assertion inside a lambda leaves only that call: the walk goes on with the next
        // object.
        ASSERT_NE(item, nullptr);
        // The pattern a piece starts with must be a key as well, because an unknown key leaves the
        // surfaces as they are.
        EXPECT_TRUE(keys.count(item->patternName)) << name;
    });
    // Every judge can wear both dress stages.
    each(*level, [&](GameObject& g) {
        if (auto* girl = g.getComponent<game::GirlController>()) {
            // One mesh for each dress stage: stage 2 wears the first, stage 3 the second.
            EXPECT_EQ(girl->dressMeshes.size(), 2u);
            EXPECT_TRUE(girl->bikinies);
            EXPECT_EQ(girl->rootController.get(), runner);
        }
    });
}

// Range leaves out its end, so the values are 0 to 11, shown in the test names as Level1 to
// Level12.
INSTANTIATE_TEST_SUITE_P(Templates, LevelTemplate, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param + 1); });

TEST(LevelTemplates, DifficultyRisesFromLevelToLevel) {
    // Starting from 0 makes the first comparison demand a speed above 0 from level 1; after that
    // each level must be strictly faster than the one before.
    float lastSpeed = 0;
    int firstObstacles = 0, lastObstacles = 0;
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "levels/level%02d", i);
        GameObject* level = engine::ContentLoader::loadTemplate(name);
        ASSERT_NE(level, nullptr);
        float speed = level->getComponentInChildren<game::RootController>(true)->forwardSpeed;
        EXPECT_GT(speed, lastSpeed) << name;
        lastSpeed = speed;
        int obstacles = count(*level).obstacles;
        // Obstacles are compared only between the first and the last level, so the levels between
        // them may go up and down.
        if (i == 1) firstObstacles = obstacles;
        if (i == 12) lastObstacles = obstacles;
    }
    EXPECT_GT(lastObstacles, firstObstacles);
}

TEST(RunnerFigures, LoadWellFormedAndFacingOutward) {
    const std::string dir = engine::App::contentDir() + "/runner/meshes";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".obj") continue;
        const std::string ref = "runner/meshes/" + entry.path().stem().string();
        std::string error;
        // The error text is handed to the assertion, so a mesh that fails to load is reported with
        // its reason.
        auto mesh = engine::RenderAssets::mesh(ref, &error);
        ASSERT_TRUE(mesh) << ref << ": " << error;
        EXPECT_EQ(mesh->validate(), "") << ref;
        // Seen from outside every triangle turns the same way as the engine's own shapes.
        int wrong = 0;
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            Vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
                 c = mesh->positions[mesh->indices[i + 2]];
            // The three corner normals are added to get the outward side of the triangle. The sum
            // need not be scaled to length 1, as only the sign of the dot product is used.
            Vec3 n = mesh->normals[mesh->indices[i]] + mesh->normals[mesh->indices[i + 1]] + mesh->normals[mesh->indices[i + 2]];
            // The cross product takes c - a first, so corners must run clockwise as seen from
            // outside. With a = (0,0,0), b = (0,1,0), c = (1,0,0) it gives (0,0,1), which agrees
            // with normals along +z. Zero counts as wrong too, which also catches triangles
            // without area.
            if (glm::dot(glm::cross(c - a, b - a), n) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << ref;
        ++checked;
    }
    // Without this minimum an empty folder would pass, since the loop would have nothing to check.
    EXPECT_GE(checked, 8);
}

// A level template that could never end is refused when it is loaded, naming the file, the
// object and what is wrong, instead of leaving a player on an endless track.
TEST(LevelTemplates, ALevelThatCouldNeverEndIsRefusedAtLoad) {
    const engine::Json good = engine::ContentLoader::readFile("levels/level01.json");
    // Works on a copy, so every case starts from the unchanged level and carries one change only.
    // The first entry of "objects" is the level's root.
    auto edit = [&](auto&& change) {
        engine::Json doc = good;
        change(doc["objects"][0]);
        return doc;
    };
    // Returns a reference so that the caller's change lands in the document itself. If the runner
    // is not found it throws, as a case that changed nothing would test nothing.
    auto runnerOf = [](engine::Json& level) -> engine::Json& {
        for (auto& child : level["children"])
            if (child.value("name", "") == "Runner") return child;
        throw std::runtime_error("no runner in level01");
    };
    auto rootControllerOf = [&](engine::Json& level) -> engine::Json& {
        for (auto& c : runnerOf(level)["components"])
            if (c["type"] == "RootController") return c;
        throw std::runtime_error("no RootController in level01");
    };
    // In each case, says is a piece of text the refusal must contain. Some values sit just past a
    // limit, such as layer 32 where 31 is the last; 1e39 is a valid double but too large for a
    // float, whose maximum is about 3.4e38.
    struct Case {
        const char* what;
        engine::Json doc;
        const char* says;
    } cases[] = {
        {"no finish line", edit([](engine::Json& level) {
             auto& children = level["children"];
             // Erasing moves the later children down by one, so the index steps back to avoid
             // skipping the next. At index 0 the unsigned value wraps round and the loop's ++i
             // brings it back to 0.
             for (size_t i = 0; i < children.size(); ++i)
                 if (children[i].value("name", "") == "FinishController") children.erase(i--);
             // The runner's link to the removed object goes too, so the level is refused for its
             // missing finish line and not for a name that leads nowhere.
             for (auto& child : children)
                 if (child.value("name", "") == "Runner")
                     for (auto& c : child["components"]) c.erase("finishController");
         }),
         "the level has no finish line"},
        {"still runner", edit([&](engine::Json& level) { rootControllerOf(level)["forwardSpeed"] = 0; }), "forwardSpeed must be above 0"},
        {"backwards runner", edit([&](engine::Json& level) { rootControllerOf(level)["forwardSpeed"] = -9; }), "forwardSpeed must be above 0"},
        {"absurd runner", edit([&](engine::Json& level) { rootControllerOf(level)["forwardSpeed"] = 1e6; }), "at most 100"},
        {"no root object", edit([&](engine::Json& level) { rootControllerOf(level).erase("rootObject"); }), "rootObject names no object"},
        {"endless position", edit([](engine::Json& level) { level["position"] = {0, 1e39, 0}; }), "expected finite numbers"},
        {"layer 32", edit([](engine::Json& level) { level["layer"] = 32; }), "expected a layer 0-31"},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to any failure below, since all cases share the same lines.
        SCOPED_TRACE(c.what);
        try {
            // Building and checking share one try block because a refusal may come from either
            // step: from reading a value or from looking at the finished level.
            auto roots = engine::ContentLoader::buildObjects(c.doc, "content/levels/level01.json");
            ASSERT_EQ(roots.size(), 1u);
            engine::ContentLoader::checkTemplate(*roots[0], "content/levels/level01.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            const std::string message = e.what();
            // The message must name the file as well as the reason, so that an author with many
            // levels can find the one to mend.
            EXPECT_NE(message.find("content/levels/level01.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
    // The template as shipped passes.
    auto roots = engine::ContentLoader::buildObjects(good, "content/levels/level01.json");
    EXPECT_NO_THROW(engine::ContentLoader::checkTemplate(*roots[0], "content/levels/level01.json"));
}
