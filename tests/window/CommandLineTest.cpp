// The command line refuses what it cannot use, and a run says with its exit code when it did not
// do what was asked (no level played, no save written, another game on the same data folder).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/platform/App.h"
#include "support/Files.h"
#include "window/AppRunner.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder that lives as long as the object. Two objects with the same name in one process
// share a path, and the second would wipe the first, so tests that build one per loop pass rely on
// the destructor having run before the next pass.
struct TempFolder {
    fs::path path;
    // The process id keeps test binaries running at the same time apart: "fd_cli_lock" in process
    // 4321 becomes "fd_cli_lock4321".
    explicit TempFolder(const std::string& name) : path(fs::temp_directory_path() / (name + std::to_string(getpid()))) {
        // Process ids are reused, so a folder left by a killed run may already have this name; a
        // test must not start on its old saves or locks. These overloads throw, so a folder that
        // cannot be set up ends the test.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // The error_code overloads keep failures from throwing out of a destructor. The permissions
    // call covers the top folder alone, so a test that restricts a folder inside it has to give
    // the rights back itself.
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
};

// Takes the list by value, so a caller's case table stays unchanged and can still be printed. The
// two options go last, which means an option left without its value at the end of `args` is
// followed by "--data-dir". The data folder need not exist yet: most callers pass a path that
// nothing has created.
std::vector<std::string> withData(std::vector<std::string> args, const fs::path& data) {
    args.insert(args.end(), {"--data-dir", data.string(), "--content", engine::App::contentDir()});
    return args;
}

}  // namespace

// Runs the real binary once per case and expects exit code 2, a telling message and no save. The
// cases share one data folder, so a single case that did play would also fail the save check of
// the cases after it.
TEST(CommandLine, RefusesValuesItCannotUse) {
    // GTEST_SKIP returns from the test, so a build without the game reports it as skipped rather
    // than failed.
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    TempFolder dir("fd_cli_refuse");
    // A readable script, so that the case pairing it with --autoplay is refused for the
    // combination and not for a missing file.
    const std::string script = (dir.path / "drag.jsonl").string();
    std::ofstream(script) << "{\"frame\":1,\"pointer\":\"down\",\"x\":540,\"y\":400}\n";
    const std::string badStart = (dir.path / "bad-start.jsonl").string();
    std::ofstream(badStart) << "{\"seed\":1,\"utc\":\"yesterday\"}\n{\"frame\":9,\"end\":true}\n";
    // 9000000000000000000 still fits a signed 64-bit integer (at most 9223372036854775807), so the
    // refusal has to come from a limit on the frame number and not from a failed parse.
    const std::string endless = (dir.path / "endless.jsonl").string();
    std::ofstream(endless) << "{\"frame\":9000000000000000000,\"end\":true}\n";
    // `args` leaves out the data options, which the loop adds, and `says` is a fragment that must
    // appear somewhere in the output. Several values sit just past an edge: 18446744073709551616
    // is 2^64, one more than an unsigned 64-bit seed can hold, and 1969-12-31T23:59:59Z is one
    // second before the Unix epoch.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--headless", "--frames", "0"}, "--frames expects"},
        {{"--headless", "--frames", "-5"}, "--frames expects"},
        {{"--headless", "--frames", "99999999999999999999999"}, "--frames expects"},
        {{"--headless", "--frames", "12abc"}, "--frames expects"},
        {{"--headless", "--frames", "5", "--seed", "-1"}, "--seed expects"},
        {{"--headless", "--frames", "5", "--seed", "18446744073709551616"}, "--seed expects"},
        {{"--headless", "--frames", "5", "--utc", "2026-02-31T10:00:00Z"}, "--utc expects"},
        {{"--headless", "--frames", "5", "--utc", "2026-12-23T24:00:00Z"}, "--utc expects"},
        {{"--headless", "--frames", "5", "--utc", "yesterday"}, "--utc expects"},
        {{"--autoplay", "--levels", "0"}, "--levels expects"},
        {{"--autoplay", "--levels", "-2"}, "--levels expects"},
        {{"--headless", "--frames", "5", "--input", dir.path.string()}, "is not a readable file"},
        {{"--headless", "--frames", "5", "--input", (dir.path / "missing.jsonl").string()}, "is not a readable file"},
        {{"--autoplay", "--frames", "100"}, "--frames has no effect with --autoplay"},
        {{"--autoplay", "--input", script}, "--input has no effect with --autoplay"},
        {{"--headless", "--frames", "5", "--levels", "3"}, "--levels only counts levels of --autoplay"},
        {{"--autoplay", "--levels", "1", "--pilot", "robot"}, "--pilot expects bot or human"},
        {{"--headless", "--frames", "5", "--pilot", "human"}, "--pilot names who steers with --autoplay"},
        {{"--headless", "--screenshot-frame", "0"}, "--screenshot-frame expects"},
        {{"--headless", "--frames", "5", "--scene", "NoSuchScene"}, "there is no scene named \"NoSuchScene\""},
        {{"--headless", "--frames", "5", "--scene", "../scenes/MainScene"}, "there is no scene named"},
        {{"--autoplay", "--scene", "Toolbox"}, "--scene Toolbox has no effect with --autoplay"},
        {{"--headless", "--frames", "5", "--record", (dir.path / "r.jsonl").string()}, "a headless --input run plays a script already"},
        {{"--headless", "--frames", "5", "--snapshot-dir", dir.path.string()}, "--snapshot-dir takes snapshots of a window"},
        {{"--headless", "--input", badStart}, "\"utc\" is not a moment"},
        {{"--headless", "--frames", "5", "--log", dir.path.string()}, "--log: cannot write the log to"},
        {{"--autoplay", "--levels", "1", "--screenshot", (dir.path / "shot.png").string()}, "--screenshot has no effect with --autoplay"},
        {{"--headless", "--frames", "5", "--window", "300x500"}, "--window has no effect with --headless"},
        // An empty value is a mistake, never "not given" (an empty --data-dir played on the real save).
        {{"--headless", "--frames", ""}, "--frames expects a value"},
        {{"--headless", "--frames", "5", "--seed", ""}, "--seed expects a value"},
        {{"--headless", "--frames", "5", "--utc", ""}, "--utc expects a value"},
        {{"--headless", "--input", ""}, "--input expects a value"},
        {{"--headless", "--frames", "5", "--screenshot", ""}, "--screenshot expects a value"},
        {{"--headless", "--frames", "5", "--consent-host", ""}, "--consent-host expects a value"},
        {{"--headless", "--frames", "5", "--safe-area", ""}, "--safe-area expects a value"},
        {{"--autoplay", "--levels", ""}, "--levels expects a value"},
        // CLI11's own mistakes leave with 2 as well, with its message.
        {{"--headless", "--no-such-flag"}, "no-such-flag"},
        {{"--headless", "--frames"}, "Run with --help"},
        {{"--headless", "--frames", "5", "--frames", "6"}, "--frames"},
        {{"--headless", "--frames", "5", "--utc", "-001-01-01T00:00:00Z"}, "--utc expects"},
        {{"--headless", "--frames", "5", "--utc", "1969-12-31T23:59:59Z"}, "--utc expects"},
        {{"--headless", "--input", endless}, "\"frame\" must be at most"},
        {{"--headless", "--frames", "5", "--consent-host", "http://127.0.0.1:x@127.0.0.2:18081"}, "--consent-host"},
    };
    for (const Case& c : cases) {
        AppRun run = runApp(withData(c.args, dir.path / "data"), {}, 60);
        // The joined arguments are the one thing that tells which row of the table failed.
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(run.exitCode, 2) << shown << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << shown << "\n" << run.output;
        EXPECT_FALSE(fs::exists(dir.path / "data" / "save.json")) << shown << ": a refused run must not play";
    }
    // An empty --data-dir or --content (on their own: the cases above add both): refused, and the
    // default data folder (here a scratch one) is never touched.
    const fs::path home = dir.path / "home";
    for (const char* option : {"--data-dir", "--content"}) {
        // Both variables point into the scratch folder because the option that is not under test
        // stays at its default: with an empty --content, no data folder is named at all. A game
        // that wrongly started would then save here and not in the user's own folder.
        AppRun run = runApp({"--headless", "--frames", "5", option, ""}, {"XDG_DATA_HOME=" + home.string(), "HOME=" + home.string()}, 60);
        EXPECT_EQ(run.exitCode, 2) << option << "\n" << run.output;
        EXPECT_NE(run.output.find(std::string(option) + " expects a value"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(home / "fabricdash" / "save.json")) << option;
    }
}

// A content folder whose first level could never end: the main scene is refused, naming the file,
// and the run ends at once with a failure, where a player would otherwise wait on the splash
// screen (or, before the check, run on forever).
TEST(CommandLine, ALevelThatCouldNeverEndStopsTheRun) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    TempFolder dir("fd_cli_endless");
    const fs::path content = dir.path / "content";
    // The test edits a level, so it works on a full copy and leaves the content used by the other
    // tests as it is.
    fs::copy(engine::App::contentDir(), content, fs::copy_options::recursive);
    const fs::path level = content / "levels" / "level01.json";
    std::string text;
    {
        std::ifstream in(level);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The search takes in the key that follows, so it matches the place where the two speeds stand
    // side by side and not just any forwardSpeed of 9.0. It depends on the file's exact spacing
    // and number format.
    const std::string speed = "\"forwardSpeed\":9.0,\"horizontalSpeed\"";
    const size_t at = text.find(speed);
    // Has to be an ASSERT: with `at` equal to npos the replace below would throw, and an unchanged
    // level would prove nothing.
    ASSERT_NE(at, std::string::npos) << "level01's runner speed moved";
    text.replace(at, speed.size(), "\"forwardSpeed\":0,\"horizontalSpeed\"");
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the game is started.
    std::ofstream(level, std::ios::trunc) << text;
    // The same level is tried through autoplay and through a plain headless run, since both have
    // to refuse it at load.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--headless", "--autoplay", "--levels", "1"},
                                                 std::vector<std::string>{"--headless", "--frames", "6000"}}) {
        std::vector<std::string> all = args;
        // withData is not used here because it would name the original content folder and not the
        // edited copy.
        all.insert(all.end(), {"--data-dir", (dir.path / "data").string(), "--content", content.string()});
        AppRun run = runApp(all, {}, 120);
        // Code 1 sets bad content apart from the 2 of a bad command line. args[1] is "--autoplay"
        // or "--frames", enough to tell the two runs apart.
        EXPECT_EQ(run.exitCode, 1) << args[1] << "\n" << run.output;
        EXPECT_NE(run.output.find("levels/level01.json: object \"Level01/Runner\": RootController: forwardSpeed must be above 0"),
                  std::string::npos)
            << run.output;
    }
}

// Content values that would abort, stall or never end a run are refused at load, naming the file,
// the object and the field; the run ends at once with a failure.
TEST(CommandLine, ContentValuesOutsideTheirRangesStopTheRun) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    // One edit per case: the first `from` found in `file` becomes `to`, and the output must then
    // contain `says`. `from` is matched byte for byte, which is why poolSize has a space after its
    // colon and the level fields have none.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"ui/hud/PickupText.json", "\"poolSize\": 4", "\"poolSize\": 2000000000", "field \"poolSize\": must be from 0 to 256"},
        {"levels/level01.json", "\"health\":3", "\"health\":-2147483648", "field \"health\": must be from 1.0 to 1000.0"},
        {"levels/level01.json", "\"horizontalSpeed\":0.01", "\"horizontalSpeed\":-1e30", "horizontalSpeed must be from 0 to 50"},
        {"levels/level01.json", "\"tag\":\"FinishLine\"", "\"tag\":\"Untagged\"", "the level has no finish line"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each pass, so an edit never meets the one before it and the message can
        // come from this case alone.
        TempFolder dir("fd_cli_ranges");
        const fs::path content = dir.path / "content";
        fs::copy(engine::App::contentDir(), content, fs::copy_options::recursive);
        const fs::path file = content / c.file;
        std::string text = readFile(file);
        const size_t at = text.find(c.from);
        // Stops the test when the content has changed and the edit no longer applies; without it
        // the replace would throw on npos.
        ASSERT_NE(at, std::string::npos) << c.file << " no longer holds " << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(file, std::ios::trunc) << text;
        AppRun run = runApp({"--headless", "--frames", "600", "--data-dir", (dir.path / "data").string(), "--content", content.string()}, {}, 120);
        EXPECT_EQ(run.exitCode, 1) << c.to << "\n" << run.output;
        // The file name and the complaint are looked for separately, so a case need not spell out
        // what the message puts between them.
        EXPECT_NE(run.output.find(c.file), std::string::npos) << c.to << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.to << "\n" << run.output;
    }
}

// The accepted side of the limits refused above: one frame is the smallest count,
// 18446744073709551615 is 2^64 - 1, the largest seed, and 29 February exists in 2028 because it is
// a leap year.
TEST(CommandLine, AcceptsTheEdgesOfItsRanges) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    TempFolder dir("fd_cli_accept");
    AppRun run = runApp(withData({"--headless", "--frames", "1", "--seed", "18446744073709551615", "--utc",
                                  "2028-02-29T23:59:59Z"},
                                 dir.path / "data"),
                        {}, 120);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(CommandLine, ASecondGameOnTheSameDataFolderIsRefused) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    TempFolder dir("fd_cli_lock");
    const fs::path data = dir.path / "data";
    AppRun first;
    // runApp blocks until the game ends, so the first game needs its own thread. That thread
    // writes `first`, which must not be read before the join. Nothing up to the join may leave the
    // test early either, as destroying a joinable thread ends the process.
    std::thread runner([&] { first = runApp(withData({"--headless", "--frames", "900"}, data), {}, 240); });
    // Wait until the first one holds the folder: its lock file appears before the game starts.
    AppRun second;
    // Sleeps for at most 400 x 25 ms = 10 seconds in total, plus the time taken by the second runs
    // themselves.
    for (int i = 0; i < 400; ++i) {
        if (fs::exists(data / ".lock")) {
            second = runApp(withData({"--headless", "--frames", "5"}, data), {}, 60);
            // The lock file being there does not prove that the lock is held at this moment, so a
            // run that ends with another code is tried again and overwritten. The checks after the
            // loop see the last try.
            if (second.exitCode == 4) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    runner.join();
    EXPECT_EQ(second.exitCode, 4) << second.output;
    EXPECT_NE(second.output.find("another Fabric Dash is running with the data folder"), std::string::npos) << second.output;
    // Shows that the refused runs did not disturb the game that held the folder.
    EXPECT_EQ(first.exitCode, 0) << first.output;
    // Once the first has ended the folder is free again.
    EXPECT_EQ(runApp(withData({"--headless", "--frames", "5"}, data), {}, 120).exitCode, 0);
}

// A data folder the game cannot use has its own exit code; 4 stays "another game holds it".
TEST(CommandLine, AnUnusableDataFolderIsRefusedWithItsOwnCode) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    TempFolder dir("fd_cli_unusable");
    // Three ways to be unusable: a plain file where a folder is expected, a folder whose ".lock"
    // is itself a folder and so cannot be opened for writing, and a folder that can be listed and
    // entered but takes no new files.
    const fs::path file = dir.path / "a-file";
    std::ofstream(file) << "x";
    const fs::path lockFolder = dir.path / "lock-folder";
    fs::create_directories(lockFolder / ".lock");
    const fs::path readOnly = dir.path / "read-only";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<fs::path> folders = {file, lockFolder};
    if (::geteuid() != 0) folders.push_back(readOnly);  // root writes anywhere
    for (const fs::path& data : folders) {
        AppRun run = runApp(withData({"--headless", "--frames", "5"}, data), {}, 60);
        EXPECT_EQ(run.exitCode, 6) << data << "\n" << run.output;
        EXPECT_NE(run.output.find("cannot be used"), std::string::npos) << data << "\n" << run.output;
    }
    // TempFolder gives rights back to its top folder alone, so this inner one is restored here
    // before the cleanup.
    fs::permissions(readOnly, fs::perms::owner_all);
}

// A stop from outside ends a headless run or an autoplay as a quit does: saved, exit code 0.
TEST(CommandLine, StopSignalsSaveAndQuit) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // The frame and level counts are far more than a run can finish before the timeout, so an
        // end with code 0 comes from the signal. --verbose brings info lines to the console, where
        // the marker is waited for.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--scene", "MainScene", "--headless", "--frames", "100000000", "--verbose"},
                                                     std::vector<std::string>{"--autoplay", "--levels", "1000", "--verbose"}}) {
            // A new folder per run, or the save left by an earlier signal would satisfy the check
            // for save.json.
            TempFolder dir("fd_cli_signal");
            AppRun run = runAppAndSignal(withData(args, dir.path / "data"), {}, 120, "Save file path", signal);
            EXPECT_FALSE(run.timedOut) << signal << " " << args[0] << "\n" << run.output;
            // A process killed by a signal it does not handle has no normal exit status, so 0
            // means that the game caught the signal and closed itself.
            EXPECT_EQ(run.exitCode, 0) << signal << " " << args[0] << "\n" << run.output;
            EXPECT_TRUE(fs::exists(dir.path / "data" / "save.json")) << signal << " " << args[0];
        }
    }
}

// Temporary files left by writes that a kill cut short are removed at the next start.
TEST(CommandLine, LeftoverTemporaryFilesAreRemovedAtStart) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    TempFolder dir("fd_cli_leftover");
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    // Two base names and different number endings, so the cleanup cannot pass by knowing a single
    // file name.
    for (const char* name : {"save.json.tmp-123-1", "save.json.tmp-99-7", "localisation.json.tmp-5-2"}) std::ofstream(data / name) << "{";
    // A near miss: it starts like the save but lacks the ".tmp-" part, so the cleanup has to leave
    // it alone.
    std::ofstream(data / "save.json.keep") << "{}";
    AppRun run = runApp(withData({"--headless", "--frames", "5"}, data), {}, 60);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Looks for ".tmp-" in all names of the folder, which also catches a temporary file left by
    // this run's own writes.
    for (auto& e : fs::directory_iterator(data)) EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    EXPECT_TRUE(fs::exists(data / "save.json.keep"));
}

TEST(CommandLine, ARunWhoseSaveCouldNotBeWrittenFails) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    TempFolder dir("fd_cli_nosave");
    // The game inherits a file size limit of nothing (and ignores the signal it would raise), so
    // every write of the save's temporary file fails, as on a full disk, for root too.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit none = old;
    // Lowers the soft limit and keeps the hard one, because a process without privileges may raise
    // its soft limit again up to the hard limit but cannot raise the hard limit back.
    none.rlim_cur = 0;
    // Set before the limit, since the limit binds the test process as well and SIGXFSZ ends a
    // process by default. An ignored signal stays ignored across exec, which is how the game gets
    // it; a handler function would be reset.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &none);
    AppRun run = runApp(withData({"--scene", "MainScene", "--headless", "--frames", "30"}, dir.path / "data"), {}, 120);
    // Restored right after the run and before the checks, with the limit first so that the signal
    // is still ignored while the limit holds. Code that can return early must not come between the
    // two setrlimit calls, or later tests could not write files.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_NE(run.output.find("the last save could not be written"), std::string::npos) << run.output;
}

TEST(CommandLine, TheConsoleShowsWarningsAndTheLogFileEverything) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    TempFolder dir("fd_cli_log");
    // One info line serves as the probe: it must be in the log file in all cases, and on the
    // console with --verbose alone.
    const std::string infoLine = "[GameManager] Loading save object";
    // `folder` is also where the case's data folder goes. The "named" case writes that folder's
    // name a second time inside its --log path, so the two have to be changed together.
    struct Case {
        const char* folder;
        std::vector<std::string> args;
        bool onConsole;
        const char* logFile;  // in the case's folder
    } cases[] = {
        {"default", {}, false, "data/fabricdash.log"},
        {"verbose", {"--verbose"}, true, "data/fabricdash.log"},
        {"named", {"--log", (dir.path / "named/elsewhere.log").string()}, false, "elsewhere.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path folder = dir.path / c.folder;
        // Made before the run so that the parent of the file given to --log exists.
        fs::create_directories(folder);
        std::vector<std::string> args = {"--scene", "MainScene", "--headless", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        AppRun run = runApp(withData(args, folder / "data"), {}, 120);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Compares found with expected, so it fails both when the line is missing under --verbose
        // and when it shows up without it.
        EXPECT_EQ(run.output.find(infoLine) != std::string::npos, c.onConsole) << run.output;
        // The added line break requires the text to end its line, while anything may stand in
        // front of it.
        EXPECT_NE(readFile(folder / c.logFile).find(infoLine + "\n"), std::string::npos) << c.logFile;
        // --log moves the log and does not add a second one, so the default file must be absent.
        if (std::string(c.logFile) != "data/fabricdash.log") EXPECT_FALSE(fs::exists(folder / "data/fabricdash.log"));
    }
}

// The captured output holds stdout and stderr together, so a line for a person would be noticed on
// either of them.
TEST(CommandLine, AutoplayIntoAPipePrintsItsJsonLinesWithoutTheLinesForAPerson) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    TempFolder dir("fd_cli_pipe");
    AppRun run = runApp(withData({"--autoplay", "--levels", "1"}, dir.path / "data"), {}, 240);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Matches just the start of the JSON line, so fields after the level number can change without
    // touching this test.
    EXPECT_NE(run.output.find("{\"level\":1,"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Level 1:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[GameManager] Loading save object"), std::string::npos) << run.output;
    // Proves that the info line was written during this run, so its absence from the output above
    // means it was held back and not that it never occurred.
    EXPECT_NE(readFile(dir.path / "data/fabricdash.log").find("[GameManager] Loading save object"), std::string::npos);
}
