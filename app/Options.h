#pragma once
// The command line of fabricdash.
#include <cstdint>
#include <string>

struct Options {
    bool headless = false;
    long long frames = 0;
    std::string input, record, dataDir, utc, logFile, content, screenshot, window = "540x960";
    uint64_t seed = 1;
    bool autoplay = false, fullscreen = false, stats = false;
    int levels = 1;
    long long screenshotFrame = 1;
};
