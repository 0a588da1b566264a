#pragma once
// The command line of fabricdash.
#include <cstdint>
#include <string>

struct Options {
    bool headless = false;
    long long frames = 0;  // 0: not given
    std::string input, dataDir, utc, logFile, content, screenshot, consentHost, window = "540x960";
    uint64_t seed = 1;
    bool autoplay = false, fullscreen = false, stats = false;
    int levels = 1;
    bool levelsGiven = false;
    long long screenshotFrame = 1;
};

// Parses the command line into `o`. Answers -1 when the run should go on, otherwise the exit code
// to stop with (0 after --help; 2 after a value the game cannot use, with the reason on stderr).
int parseOptions(int argc, char** argv, Options& o);
