/*
 * Checks the small helpers of Utilities, Utils and RoutineStarter, each test standing on its own.
 * The ones that only compute (JSON text, MD5, swapping, random numbers) are called directly and
 * compared with known results. The ones that need time or scene objects run in a TestWorld, whose
 * frames advance the game by about 1/60 s each, so a wait is measured by counting frames.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/RoutineStarter.h"
#include "game/foundation/Utilities.h"
#include "game/foundation/Utils.h"
#include "support/TestWorld.h"

using game::Utilities;

TEST(Utilities, ConvertToJsonStringWritesMapsListsTextsAndSwitches) {
    struct Case {
        engine::Json data;
        bool escape;
        const char* expected;
    };
    const Case cases[] = {
        {engine::Json::object({{"key", true}}), false, R"({"key":true})"},
        {engine::Json::object({{"key", true}}), true, R"({\"key\":true})"},
        {engine::Json::object({{"b", 1}, {"a", engine::Json::array({"x", false, 2.5})}}), false, R"({"b":1,"a":["x",false,2.5]})"},
        {engine::Json("say \"hi\""), false, R"("say "hi"")"},  // texts are not escaped
        {engine::Json::array(), false, "[]"},
    };
    // Escaping puts a backslash before the quotes of the JSON syntax itself, as the second case
    // shows. Keys keep their insertion order: "b" stays ahead of "a".
    for (const Case& c : cases) EXPECT_EQ(Utilities::ConvertToJsonString(c.data, c.escape), c.expected);
}

TEST(Utilities, MD5DigestsAreLowerCaseHex) {
    EXPECT_EQ(Utilities::CalculateMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utilities::CalculateMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Utilities::CalculateMD5Hash("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // 64 bytes: the padding spills into a second block.
    EXPECT_EQ(Utilities::CalculateMD5Hash(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
    // Characters outside ASCII count as '?'.
    EXPECT_EQ(Utilities::CalculateMD5Hash("caf\xC3\xA9"), Utilities::CalculateMD5Hash("caf?"));
}

TEST(Utilities, SystemTimeFollowsTheUtcClock) {
    TestWorld w;
    engine::Clock::startAt("2026-12-23T10:00:00Z");
    const double start = Utilities::SystemTimeInMilliseconds();
    EXPECT_EQ(start, 1798020000000.0);
    w.frames(60);
    // Sixty frames add about 1000 ms; the 20 ms margin is a little more than one frame.
    EXPECT_NEAR(Utilities::SystemTimeInMilliseconds() - start, 1000, 20);
    // The clock is static state, so the started time would otherwise carry over into later tests.
    engine::Clock::useSystemClock();
}

TEST(Utilities, ExecuteAfterTimeWaitsGameSeconds) {
    TestWorld w;
    struct Host : engine::Component {};
    auto* host = w.make("Host")->addComponent<Host>();
    int ran = 0;
    host->startRoutine(Utilities::ExecuteAfterTime(0.5f, [&] { ++ran; }));
    // 0.5 s is 30 frames: after 29 the callback must still be waiting, and one more runs it.
    w.frames(29);
    EXPECT_EQ(ran, 0);
    w.frames(1);
    EXPECT_EQ(ran, 1);
}

TEST(Utilities, CanvasLookupsWalkUpFromTheElement) {
    TestWorld w;
    engine::GameObject* root = w.make("Canvas");
    auto* canvas = root->addComponent<engine::Canvas>();
    engine::GameObject* button = w.make("Button", w.make("Panel", root));
    EXPECT_EQ(Utilities::GetCanvas(button), canvas);
    EXPECT_EQ(Utilities::GetCanvas(root), canvas);
    EXPECT_EQ(Utilities::GetCanvas(w.make("Loose")), nullptr);
    EXPECT_EQ(Utilities::GetCanvasCamera(button), nullptr);  // overlay

    engine::GameObject* cam = w.make("Camera");
    canvas->renderMode = engine::Canvas::RenderMode::Camera;
    canvas->worldCamera = cam;
    EXPECT_EQ(Utilities::GetCanvasCamera(button), cam);
}

TEST(Utilities, SwapValueExchanges) {
    std::string a = "a", b = "b";
    Utilities::SwapValue(a, b);
    EXPECT_EQ(a + b, "ba");
}

TEST(Utils, RandomNumbersStayInTheHalfOpenRange) {
    std::set<int> seen;
    // With three possible values, 500 draws make it practically certain that each one turns up.
    for (int i = 0; i < 500; ++i) {
        int v = game::Utils::RandomNumber(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty range gives its lower bound.
    EXPECT_EQ(game::Utils::RandomNumber(3, 3), 3);
}

TEST(RoutineStarter, RunsTheRoutineOnItsOwnHostAndRemovesIt) {
    TestWorld w;
    int steps = 0;
    auto routine = [](int& s) -> engine::Routine {
        ++s;
        co_await engine::WaitForSeconds(0.1f);
        ++s;
    };
    game::RoutineStarter::Run(routine(steps));
    game::RoutineStarter::Run(routine(steps));
    // Run starts a routine at once: both have reached their wait before a single frame passes.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(w.world.findObjectsOfType<game::RoutineStarter>().size(), 2u);
    // The 0.1 s wait takes 6 frames; after 7 both routines have ended and their hosts are gone.
    w.frames(7);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(w.world.findObjectsOfType<game::RoutineStarter>().empty());
    EXPECT_EQ(w.world.find("routine"), nullptr);
}
