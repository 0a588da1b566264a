// Input scripts: the lines a recorded session adds (its seed and start time, typed text, the frame
// it ended on) and the lines that are refused with their file and line.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using engine::InputScript;

// The seed is 2^64 - 1, the largest unsigned 64-bit value; passing through a double would round it
// to 2^64.
TEST(InputScript, ARecordedSessionNamesItsSeedStartAndEnd) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("{\"seed\":18446744073709551615,\"utc\":\"2026-12-23T10:00:00Z\"}\n"
                             "{\"frame\":3,\"pointer\":\"down\",\"x\":540,\"y\":400}\n"
                             "{\"frame\":4,\"text\":\"hi \\u00e7\"}\n"
                             "{\"frame\":5,\"key\":\"escape\",\"action\":\"down\"}\n"
                             "{\"frame\":7,\"end\":true}\n",
                             "rec.jsonl", error))
        << error;
    EXPECT_TRUE(script.hasSeed());
    EXPECT_EQ(script.seed(), 18446744073709551615ull);
    EXPECT_EQ(script.utc(), "2026-12-23T10:00:00Z");
    EXPECT_EQ(script.endFrame(), 7);
    // Pointer, text and key lines are events; the seed and end lines are not.
    ASSERT_EQ(script.events().size(), 3u);

    engine::InputState input;
    // Feeding frame 4 also delivers the pointer line of frame 3, as nothing was fed before it. The
    // checks read the input after beginFrame.
    script.feed(4, input);
    input.beginFrame();
    EXPECT_TRUE(input.pointerWentDown());
    EXPECT_EQ(input.textTyped(), "hi \xc3\xa7");
    script.feed(5, input);
    input.beginFrame();
    EXPECT_TRUE(input.keyDown(engine::Key::Escape));

    // A hand-written script has none of it.
    ASSERT_TRUE(script.parse("{\"frame\":1,\"pointer\":\"up\",\"x\":1,\"y\":2}\n", "hand.jsonl", error));
    EXPECT_FALSE(script.hasSeed());
    EXPECT_EQ(script.utc(), "");
    EXPECT_EQ(script.endFrame(), 0);
}

TEST(InputScript, RefusesLinesItCannotPlay) {
    const char* bad[] = {
        "{\"seed\":-1}",
        "{\"seed\":\"12\"}",
        "{\"utc\":5}",
        "{\"frame\":3,\"end\":false}",
        "{\"frame\":3,\"text\":\"\"}",
        "{\"frame\":3,\"text\":7}",
        "{\"frame\":3}",
    };
    for (const char* line : bad) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(std::string("{\"frame\":1,\"key\":\"e\",\"action\":\"up\"}\n") + line + "\n", "s.jsonl", error)) << line;
        // rfind with position 0 tests only the start of the message.
        EXPECT_EQ(error.rfind("s.jsonl:2: ", 0), 0u) << line << " -> " << error;
    }
}
