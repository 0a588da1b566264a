#pragma once
// The command line of fabricdash.
#include <cstdint>
#include <string>

struct Options {
    bool headless = false;
    long long frames = 0;  // 0: not given
    std::string input, dataDir, utc, logFile, content, screenshot, window = "540x960";
    // --record: the session's input (a window's, or the bot's with --autoplay) written as an input script.
    std::string record;
    // --snapshot-dir: in a window, SIGUSR1 writes the current frame's UI dump and picture there.
    std::string snapshotDir;
    // --dump-ui: the UI written as JSON Lines when the run ends.
    std::string dumpUi;
    // --safe-area L,T,R,B: simulated device insets in pixels of the 1080x1920 reference screen.
    std::string safeArea;
    // --consent-host: the ad consent location service (https, or plain http to 127.0.0.1 for tests).
    std::string consentHost;
    // --scene: the scene of content/scenes/ to start; the splash loads the main scene.
    std::string scene = "Splash";
    // --seed; without it a seed of its own for every run (an --input recording brings the one it
    // was made with). Runs that must repeat pass --seed or play a recording.
    uint64_t seed = 0;
    bool seedGiven = false;
    bool autoplay = false, fullscreen = false, stats = false;
    // --dev: the development shortcuts and switches.
    bool dev = false;
    // --verbose: every log line on the console too, not only warnings and errors.
    bool verbose = false;
    int levels = 1;
    bool levelsGiven = false;
    // --pilot: the autoplay bot's hand, "bot" (its own) or "human" (a person's pace and pixels).
    std::string pilot = "bot";
    long long screenshotFrame = 1;
};

// Parses the command line into `o`. Answers -1 when the run should go on, otherwise the exit code
// to stop with (0 after --help; 2 after a value the game cannot use, with the reason on stderr).
int parseOptions(int argc, char** argv, Options& o);
