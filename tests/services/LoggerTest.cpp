/*
 * Checks that tagged lines reach the engine log at their level and are also appended to the Text
 * of the Logger in the scene, if there is one. The component tests build the Logger on an inactive
 * object, assign its fields and then activate it, so that it starts with its text in place.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/ui/Text.h"
#include "game/foundation/Logger.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using game::Logger;

TEST(Logger, TaggedLinesGoToTheEngineLogAtTheirLevel) {
    LogCapture log;
    Logger::Log("MobileAdsManager", "Initializing ads");
    Logger::LogWarning("GameManager", "careful");
    Logger::LogError("SaveManager", "broken");
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], std::make_pair(engine::LogLevel::Info, std::string("[MobileAdsManager] Initializing ads")));
    EXPECT_EQ(log.lines[1], std::make_pair(engine::LogLevel::Warning, std::string("[GameManager] careful")));
    EXPECT_EQ(log.lines[2], std::make_pair(engine::LogLevel::Error, std::string("[SaveManager] broken")));
}

TEST(Logger, TheSceneLoggerMirrorsLinesIntoItsText) {
    TestWorld w;
    auto* text = w.make("LogText")->addComponent<engine::Text>();
    engine::GameObject* g = w.make("Logger");
    g->setActive(false);
    auto* logger = g->addComponent<Logger>();
    logger->logText = text;
    logger->warningColor = engine::Color(1, 0.5f, 0, 1);
    g->setActive(true);

    Logger::Log("A", "plain");
    Logger::LogWarning("B", "warned");
    // Every copied line begins with a newline, the first one too. Colour is off by default, so the
    // warning has no markup yet.
    EXPECT_EQ(text->text, "\n[A] plain\n[B] warned");

    logger->enableTextColor = true;
    Logger::LogWarning("B", "warned");
    Logger::LogError("C", "failed");
    Logger::Log("A", "plain");
    // The warning colour (1, 0.5, 0, 1) becomes FF8000FF, as 0.5 * 255 = 127.5 rounds up to 128,
    // hex 80. The error colour is left at its default, white. Info lines get no markup, and lines
    // already in the text are not recoloured.
    EXPECT_EQ(text->text, "\n[A] plain\n[B] warned\n<color=#FF8000FF>[B] warned</color>\n<color=#FFFFFFFF>[C] failed</color>\n[A] plain");

    // Lines other code writes straight to the engine log are not copied.
    engine::Log::info("[Other] untagged");
    EXPECT_EQ(text->text.find("untagged"), std::string::npos);
}

TEST(Logger, AFailedRoutineIsCopiedAsAnError) {
    TestWorld w;
    auto* text = w.make("LogText")->addComponent<engine::Text>();
    engine::GameObject* g = w.make("Logger");
    g->setActive(false);
    g->addComponent<Logger>()->logText = text;
    g->setActive(true);
    // Throws only after the first wait, so the failure comes up while a frame is stepped and not
    // inside startRoutine.
    struct Failing : engine::Component {
        engine::Routine run() {
            co_await engine::NextFrame();
            throw std::runtime_error("boom");
        }
    };
    auto* f = w.make("Host")->addComponent<Failing>();
    f->startRoutine(f->run());
    w.frames(2);
    // This line is the routine system's own, yet it is copied, unlike the untagged line in the
    // test above.
    EXPECT_NE(text->text.find("[Routine] A routine failed: boom"), std::string::npos) << text->text;
}

TEST(Logger, ASecondLoggerWarnsAndStaysInactive) {
    TestWorld w;
    LogCapture log;
    auto* firstText = w.make("T1")->addComponent<engine::Text>();
    auto* secondText = w.make("T2")->addComponent<engine::Text>();
    engine::GameObject* a = w.make("L1");
    a->setActive(false);
    a->addComponent<Logger>()->logText = firstText;
    a->setActive(true);
    engine::GameObject* b = w.make("L2");
    b->setActive(false);
    b->addComponent<Logger>()->logText = secondText;
    // The first Logger is already active, so this one warns and does not take over; its text stays
    // empty.
    b->setActive(true);
    EXPECT_TRUE(log.has("[Logger] There is more than one Logger in the scene."));
    Logger::Log("X", "y");
    EXPECT_EQ(firstText->text, "\n[X] y");
    EXPECT_EQ(secondText->text, "");
}

TEST(Logger, WithoutALoggerOnlyTheEngineLogIsWritten) {
    TestWorld w;
    LogCapture log;
    Logger::Log("Solo", "line");
    EXPECT_TRUE(log.has("[Solo] line"));
    // Loggers of other tests must not remain as the instance once their world is gone.
    EXPECT_EQ(Logger::instance(), nullptr);
}
