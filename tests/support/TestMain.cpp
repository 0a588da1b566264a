/*
 * Sets up googletest, then puts the app in headless mode with its opener off before running the
 * tests.
 */
#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "engine/platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::App::setHeadless(true);
    engine::App::setOpenerEnabled(false);
    engine::Log::setMinimumStderrLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
