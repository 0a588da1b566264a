// The log's two outputs: the console filtered by level, the file with every line, rotated.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/LogFile.h"
#include "platform/TempDir.h"
#include "support/Files.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;

namespace {

// What the log writes on stderr while it lives.
struct StderrCapture {
    fs::path file;
    int saved = -1;
    // Works on descriptor 2 itself, so it catches what the process writes to stderr by any route.
    // The old target is kept in saved; fclose then closes only the extra descriptor, and 2 stays
    // open on the file. Opening with "w" empties the file, so a later capture into the same path
    // starts from nothing.
    explicit StderrCapture(const fs::path& into) : file(into) {
        std::fflush(stderr);
        saved = dup(2);
        std::FILE* f = std::fopen(file.c_str(), "w");
        dup2(fileno(f), 2);
        std::fclose(f);
    }
    std::string text() {
        std::fflush(stderr);
        return readFile(file);
    }
    // The flush has to come before dup2, or buffered text would land on the real console.
    ~StderrCapture() {
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
    }
};

// What the test runner shows on the console (support/TestMain.cpp); put back after each case.
constexpr LogLevel kTestRunnerLevel = LogLevel::Error;

}  // namespace

TEST(Log, TheConsoleShowsOnlyLinesAtOrAboveItsLevel) {
    TempDir dir;
    struct Case {
        LogLevel minimum;
        const char* shows;
    } cases[] = {
        {LogLevel::Info, "info line\nwarning line\nerror line\n"},
        {LogLevel::Warning, "warning line\nerror line\n"},
        {LogLevel::Error, "error line\n"},
    };
    // A new capture per pass: the one before ends with its loop body, so stderr is back on the
    // console before it is redirected again.
    for (const Case& c : cases) {
        StderrCapture console(dir.path / "stderr.txt");
        Log::setMinimumStderrLevel(c.minimum);
        Log::info("info line");
        Log::warning("warning line");
        Log::error("error line");
        Log::setMinimumStderrLevel(kTestRunnerLevel);
        EXPECT_EQ(console.text(), c.shows) << static_cast<int>(c.minimum);
    }
}

TEST(LogFile, KeepsEveryLevelWhateverTheConsoleShowsAndAppendsToAnEarlierFile) {
    TempDir dir;
    const fs::path path = dir.path / "fabricdash.log";
    dir.write("fabricdash.log", "from the run before\n");
    {
        StderrCapture console(dir.path / "stderr.txt");
        Log::setMinimumStderrLevel(LogLevel::Error);
        engine::LogFile file;
        ASSERT_TRUE(file.open(path.string()));
        Log::info("[GameManager] Loading save object");
        Log::warning("a warning");
        Log::error("an error");
        Log::setMinimumStderrLevel(kTestRunnerLevel);
        EXPECT_EQ(console.text(), "an error\n");
    }
    // The LogFile object ended with the block above, so this line must not reach the file.
    Log::info("after the file was closed");
    EXPECT_EQ(readFile(path), "from the run before\n[GameManager] Loading save object\na warning\nan error\n");
}

TEST(LogFile, AFullFileBecomesThePreviousOneAndOnlyOneIsKept) {
    TempDir dir;
    const fs::path path = dir.path / "game.log";
    const fs::path previous = engine::LogFile::previousPath(path.string());
    EXPECT_EQ(previous, dir.path / "game.log.1");
    engine::LogFile file;
    ASSERT_TRUE(file.open(path.string(), 20));
    Log::info("line one");   // 9 bytes
    Log::info("line two");   // 18
    Log::info("line three"); // would pass 20: the file moves aside
    // Read while the log is still open, so each line has to be written out by the time Log::info
    // returns.
    EXPECT_EQ(readFile(path), "line three\n");
    EXPECT_EQ(readFile(previous), "line one\nline two\n");
    Log::info("line four");  // 11 + 10 > 20
    // 51 bytes with the line break. The 10 bytes of "line four" move to game.log.1, which drops
    // "line three", and the long line is written whole although it is over the limit of 20.
    Log::info(std::string(50, 'x'));  // longer than the limit: a file of its own
    EXPECT_EQ(readFile(previous), "line four\n");
    EXPECT_EQ(readFile(path), std::string(50, 'x') + "\n");
    EXPECT_FALSE(fs::exists(dir.path / "game.log.2"));
}

TEST(LogFile, AFileThatIsAlreadyFullRotatesAtTheFirstLine) {
    TempDir dir;
    dir.write("game.log", std::string(30, 'o') + "\n");
    engine::LogFile file;
    // The 31 bytes already there count towards the limit of 20, so the first line moves them aside
    // instead of being appended.
    ASSERT_TRUE(file.open((dir.path / "game.log").string(), 20));
    Log::info("fresh");
    EXPECT_EQ(readFile(dir.path / "game.log"), "fresh\n");
    EXPECT_EQ(readFile(dir.path / "game.log.1"), std::string(30, 'o') + "\n");
}

TEST(LogFile, AFolderOrAMissingParentCannotBeTheLog) {
    TempDir dir;
    engine::LogFile file;
    EXPECT_FALSE(file.open(dir.str()));
    EXPECT_FALSE(file.open((dir.path / "no" / "such" / "game.log").string()));
    EXPECT_FALSE(file.isOpen());
}

// A sink that logs while a line runs: its own line reaches every sink, and the sinks after it
// still read the outer line whole. A sink removed from inside a line stops from the next line on.
TEST(LogSinks, ASinkThatLogsOrRemovesASinkLeavesTheRunningLineWhole) {
    std::vector<std::string> first, last;
    int lastId = 0;
    bool nested = false;
    // Captures lastId by reference, because the second sink gets its id only after this one is
    // added.
    const int a = engine::Log::addSink([&](engine::LogLevel, const std::string& line) {
        first.push_back(line);
        // A text this long normally lives on the heap, not inside the std::string, so a line
        // buffer reused by the inner write could show up as a damaged outer line.
        if (!nested && line == "outer line that is longer than a short string") {
            nested = true;
            engine::Log::write(engine::LogLevel::Info, "inner");
        }
        if (line == "drop") engine::Log::removeSink(lastId);
    });
    lastId = engine::Log::addSink([&](engine::LogLevel, const std::string& line) { last.push_back(line); });
    engine::Log::setStderr(false);
    engine::Log::write(engine::LogLevel::Info, "outer line that is longer than a short string");
    engine::Log::write(engine::LogLevel::Info, "drop");
    engine::Log::write(engine::LogLevel::Info, "after");
    engine::Log::setStderr(true);
    // Both sinks hold references to locals, so neither may stay registered after the test.
    engine::Log::removeSink(a);
    engine::Log::removeSink(lastId);
    EXPECT_EQ(first, (std::vector<std::string>{"outer line that is longer than a short string", "inner", "drop", "after"}));
    // The inner write runs through all sinks before the outer line moves on to the second sink, so
    // "inner" comes first here. "drop" still arrives, although this sink was removed while that
    // line ran.
    EXPECT_EQ(last, (std::vector<std::string>{"inner", "outer line that is longer than a short string", "drop"}));
}
