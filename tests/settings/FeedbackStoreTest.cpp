/*
 * Checks that feedback texts are appended to a file in a temporary data folder, one JSON object a
 * line. Each text goes in through Keep, whose result says whether it was kept whole, kept cut,
 * empty or failed, and the tests read the file back to compare. The cut itself is tested apart, on
 * short strings with a small limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/platform/JsonRead.h"
#include "game/services/FeedbackStore.h"
#include "support/Files.h"

using game::FeedbackStore;

TEST(FeedbackStore, EachTextIsOneJsonLineOnTheDevice) {
    TempDataDir data;
    EXPECT_EQ(FeedbackStore::Keep("The music is lovely"), FeedbackStore::Result::Kept);
    EXPECT_EQ(FeedbackStore::Keep("Line one\nline \"two\"\t\x01"), FeedbackStore::Result::Kept);
    // The newline inside the second text has to be escaped in the file, or it would split the
    // record and give more than two lines.
    auto kept = readJsonLines(data.file("feedback.jsonl"));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(engine::json::getString(kept[0], "text"), "The music is lovely");
    EXPECT_EQ(engine::json::getString(kept[1], "text"), "Line one\nline \"two\"\t\x01");
    EXPECT_FALSE(engine::json::getBool(kept[0], "cut"));
    EXPECT_EQ(engine::json::getString(kept[0], "language"), "English");
    EXPECT_GT(engine::json::getLong(kept[0], "utc_ms"), 0);
}

TEST(FeedbackStore, AnEmptyTextKeepsNothing) {
    TempDataDir data;
    // Blanks, tabs and newlines alone count as empty, and the file is not even created.
    for (const char* text : {"", " ", "\n\t  "}) EXPECT_EQ(FeedbackStore::Keep(text), FeedbackStore::Result::Empty) << '"' << text << '"';
    EXPECT_FALSE(std::filesystem::exists(data.file("feedback.jsonl")));
}

TEST(FeedbackStore, AMegabyteIsCutToTheLimitAndMarked) {
    TempDataDir data;
    std::string huge(1 << 20, 'x');
    EXPECT_EQ(FeedbackStore::Keep(huge), FeedbackStore::Result::KeptCut);
    auto kept = readJsonLines(data.file("feedback.jsonl"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(engine::json::getString(kept[0], "text"), std::string(FeedbackStore::kMaxBytes, 'x'));
    EXPECT_TRUE(engine::json::getBool(kept[0], "cut"));
    // The letter x needs no escaping, so 400 bytes are enough for the other fields and the JSON
    // syntax around the text.
    EXPECT_LT(std::filesystem::file_size(data.file("feedback.jsonl")), FeedbackStore::kMaxBytes + 400);
}

TEST(FeedbackStore, CuttingNeverSplitsACharacter) {
    const std::string two = "\xC3\xA7";          // ç
    const std::string three = "\xE2\x82\xAC";    // €
    const std::string four = "\xF0\x9F\x91\x97";  // 👗
    struct Case {
        std::string text;
        size_t max;
        std::string expected;
    } cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 3, "abc"},
        {"a" + two, 2, "a"},
        {"a" + two, 3, "a" + two},
        {"ab" + three, 4, "ab"},
        {"ab" + three, 5, "ab" + three},
        {four + four, 7, four},
        {four, 3, ""},
    };
    // The limit counts bytes. An 'a' plus a two-byte letter cut at 2 gives just 'a', two four-byte
    // characters cut at 7 give one, and one cut at 3 gives nothing.
    for (const Case& c : cases) EXPECT_EQ(FeedbackStore::Cut(c.text, c.max), c.expected) << c.text << " / " << c.max;
}

TEST(FeedbackStore, AFolderThatCannotBeWrittenIsReportedAsFailed) {
    TempDataDir data;
    std::filesystem::create_directories(data.file("feedback.jsonl"));  // a folder where the file would be
    EXPECT_EQ(FeedbackStore::Keep("hello"), FeedbackStore::Result::Failed);
}
