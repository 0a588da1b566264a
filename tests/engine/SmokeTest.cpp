/*
 * Steps a new world three frames and expects frameCount 3.
 */
#include <gtest/gtest.h>
#include "support/TestWorld.h"
TEST(Smoke, Frames) { TestWorld t; t.frames(3); EXPECT_EQ(engine::Time::frameCount(), 3); }
