/*
 * Turns the command line into an Options in three passes: CLI11 fills the fields and a few local
 * strings, then single values are checked and converted, then combinations that would have no
 * effect are refused. The first failed check ends the parse with exit code 2, so later checks can
 * rely on the earlier ones. By then the Options may be half filled; use it only after -1. One
 * result goes elsewhere: an accepted consent host is stored in MobileAdsManager.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "app/UiOptions.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/platform/StdCompat.h"  // std::from_chars for floating point
#include "game/services/MobileAdsManager.h"

namespace {

// A whole decimal number in [lo, hi], nothing before or after it; no wrap-around, no sign tricks.
template <class T>
bool parseWhole(const std::string& text, T lo, T hi, T& out) {
    // from_chars skips no blanks and takes no plus sign, and a minus only for signed types. "12x"
    // stops at the x, so ptr differs from end and the text is refused; a number too big for T sets
    // ec. out is written only on success, so a refused text leaves the default in place.
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || value < lo || value > hi) return false;
    out = value;
    return true;
}

// Returns the exit code, so a check can print its reason and leave in one statement.
int refuse(const std::string& message) {
    std::fprintf(stderr, "fabricdash: %s\n", message.c_str());
    return 2;
}

}  // namespace

int parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Fabric Dash: a dress runner. Without options it opens a window and plays."};
    // These numbers arrive as text so that parseWhole sets their ranges and messages, and so that
    // an empty string can mean "not given".
    std::string frames, seed, levels, screenshotFrame;
    cli.add_flag("--headless", o.headless, "Run without a window or audio device, on a fixed time step");
    cli.add_option("--frames", frames, "Headless: number of frames of 1/60 s to run (at least 1)");
    cli.add_option("--input", o.input, "Headless: input script (JSON Lines, one event a line)");
    cli.add_flag("--autoplay", o.autoplay, "Play with the built-in bot (always headless)");
    cli.add_option("--levels", levels, "With --autoplay: number of levels to play (at least 1)");
    cli.add_option("--pilot", o.pilot,
                   "With --autoplay: who steers, bot (the bot's own exact drags, the default) or human (a person's hand: "
                   "sees 0.25 s late, whole pixels of a 540-wide window, at most 12 a frame, a pixel off now and then)");
    cli.add_option("--record", o.record,
                   "Write the session's input (a window's, or the bot's with --autoplay) to FILE as an input script, "
                   "with the seed and start time; a window then plays on the fixed time step");
    cli.add_option("--snapshot-dir", o.snapshotDir,
                   "In a window: each SIGUSR1 writes the current frame's UI dump and PNG to DIR/snapshot-NNNN.*");
    cli.add_option("--data-dir", o.dataDir, "Folder of the save document and analytics log");
    cli.add_option("--seed", seed, "Seed of the game's randomness (0 to 2^64-1); without it each run takes its own");
    cli.add_option("--utc", o.utc, "Start the wall clock at this moment (2026-12-23T10:00:00Z); it advances with game time");
    cli.add_option("--log", o.logFile, "Write the log to FILE (default: fabricdash.log in the data folder; kept with one older FILE.1)");
    cli.add_flag("--verbose", o.verbose, "Show every log line on the console, not only warnings and errors");
    cli.add_option("--content", o.content, "Content folder (default: next to the binary, then the source tree)");
    cli.add_option("--window", o.window, "Window size WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Fullscreen window");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of frame --screenshot-frame and exit");
    cli.add_option("--screenshot-frame", screenshotFrame, "Frame to capture with --screenshot (at least 1)");
    cli.add_flag("--stats", o.stats, "Print frame CPU time and draw calls");
    cli.add_option("--dump-ui", o.dumpUi, "When the run ends, write every active UI element to FILE (JSON Lines)");
    // Only the name is stored. Whether the scene exists depends on the content folder, which main
    // sets from --content after parsing.
    cli.add_option("--scene", o.scene,
                   "Start this scene of content/scenes/ instead of the splash (MainScene: no splash; Toolbox: the mechanics)");
    cli.add_flag("--dev", o.dev, "Development shortcuts: space completes a level, E plays the floating counter, start level and coins");
    cli.add_option("--consent-host", o.consentHost,
                   "Ad consent location service (https://HOST, or http://127.0.0.1:PORT for tests)");
    cli.add_option("--safe-area", o.safeArea, "Simulated device insets L,T,R,B in pixels of a 1080x1920 screen");
    try {
        // --help leaves through the same catch as a mistake: CLI11 throws for it too.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help answers 0; every mistake on the command line (an unknown flag, a missing or
        // repeated value) is exit code 2, with CLI11's message.
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    // An empty value is a mistake, never "not given": --data-dir "" would play on the real save.
    for (const CLI::Option* option : cli.get_options())
        for (const std::string& value : option->results())
            if (option->get_type_size() != 0 && value.empty()) return refuse(option->get_name() + " expects a value, not an empty one");

    // Empty values were refused above, so from here on an empty string means the option was not
    // given. Both frame options share the input script's highest frame.
    constexpr long long maxFrames = engine::InputScript::kMaxFrame;
    if (!frames.empty() && !parseWhole(frames, 1LL, maxFrames, o.frames))
        return refuse("--frames expects a whole number of frames from 1 to " + std::to_string(maxFrames) + ", not '" + frames + "'");
    // The range is all of uint64_t, so only from_chars can refuse: 18446744073709551616 is one too
    // many, and -1 fails on its sign.
    if (!seed.empty() && !parseWhole(seed, uint64_t{0}, std::numeric_limits<uint64_t>::max(), o.seed))
        return refuse("--seed expects a whole number from 0 to 18446744073709551615, not '" + seed + "'");
    // Goes by the text, not the number: --seed 0 counts as given, and then wins over the seed of
    // an --input recording.
    o.seedGiven = !seed.empty();
    if (!o.seedGiven) o.seed = engine::Random::freshSeed();
    if (!levels.empty()) {
        if (!parseWhole(levels, 1, 1000000, o.levels))
            return refuse("--levels expects a whole number of levels from 1 to 1000000, not '" + levels + "'");
        // levels is 1 by default, so only this flag tells --levels 1 from no option; the check
        // without --autoplay needs it.
        o.levelsGiven = true;
    }
    if (!screenshotFrame.empty() && !parseWhole(screenshotFrame, 1LL, maxFrames, o.screenshotFrame))
        return refuse("--screenshot-frame expects a frame number from 1, not '" + screenshotFrame + "'");
    if (!o.utc.empty()) {
        // ms is thrown away: this only proves the text can be read. The run starts the clock later
        // from o.utc itself.
        int64_t ms;
        if (!engine::Clock::parseIso(o.utc, ms))
            return refuse("--utc expects a real moment like 2026-12-23T10:00:00Z, not '" + o.utc + "'");
    }
    if (!o.consentHost.empty()) {
        std::string why;
        if (!game::MobileAdsManager::acceptableConsentHost(o.consentHost, why)) return refuse("--consent-host: " + why);
        // Static state, set only after the host was accepted and before main sets up the run.
        game::MobileAdsManager::consentHostOverride = o.consentHost;
    }
    if (!o.safeArea.empty()) {
        // Dropped after the check as well; UiOptions::apply works from the options.
        engine::Vec4 insets;
        if (!parseSafeArea(o.safeArea, insets))
            return refuse("--safe-area expects L,T,R,B: four insets in pixels of a 1080x1920 screen, like 0,120,0,60, not '" + o.safeArea + "'");
    }
    if (!o.input.empty()) {
        std::error_code ec;
        // A missing path or a folder is refused here, before a world or window exists; the lines
        // themselves are checked when the run loads the script.
        if (!std::filesystem::is_regular_file(o.input, ec)) return refuse("--input '" + o.input + "' is not a readable file");
    }
    // Splash is the default, so it has to pass as "not given"; --scene Toolbox is refused.
    if (o.autoplay && o.scene != "Splash" && o.scene != "MainScene")
        return refuse("--scene " + o.scene + " has no effect with --autoplay: the bot plays the levels of the main scene");
    if (o.autoplay) {
        // What the bot would ignore is refused, so nobody takes its run for the one they asked
        // for.
        if (!frames.empty()) return refuse("--frames has no effect with --autoplay: the bot plays whole levels (use --levels)");
        if (!o.input.empty()) return refuse("--input has no effect with --autoplay: the bot steers itself");
        if (!o.dumpUi.empty()) return refuse("--dump-ui has no effect with --autoplay: the bot's runs show no menus to dump");
        if (!o.screenshot.empty())
            return refuse("--screenshot has no effect with --autoplay: the bot draws no frames; record its drags with --record FILE "
                          "and replay them with --headless --input FILE --screenshot");
        // The value is checked only in this branch, because without --autoplay the option is
        // refused whatever it says.
        if (o.pilot != "bot" && o.pilot != "human") return refuse("--pilot expects bot or human, not '" + o.pilot + "'");
    } else if (o.levelsGiven) {
        return refuse("--levels only counts levels of --autoplay");
    } else if (cli.count("--pilot") > 0) {
        // o.pilot holds "bot" even when nothing was typed, so the option's count has to tell.
        return refuse("--pilot names who steers with --autoplay");
    } else if (!o.record.empty() && o.headless) {
        // Reached only without --autoplay: --autoplay --headless --record FILE is accepted, since
        // the bot's drags are the input to record.
        return refuse("--record writes a window's or the bot's input; a headless --input run plays a script already");
    }
    if (!o.snapshotDir.empty() && (o.headless || o.autoplay))
        return refuse("--snapshot-dir takes snapshots of a window: use it without --headless and --autoplay");
    // window has a default size too, hence the count again.
    if (o.headless && cli.count("--window") > 0)
        return refuse("--window has no effect with --headless: a headless run draws its frames offscreen at 1080x1920");
    // Not 0, which is the exit code after --help; main stops on anything from 0 up.
    return -1;
}
