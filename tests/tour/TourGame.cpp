/*
 * Plays the built game from outside, as a child process on a given X display. Input goes in
 * through the xdotool command; the state comes back as snapshot files that the game writes when it
 * gets SIGUSR1. start() must come first, since it sets the process and window ids the other calls
 * use. The waiting calls loop over snapshot(), and a frame without elements is their sign of
 * failure, with the reason normally in `why`. Positions are in reference pixels of a 1080x1920
 * screen until window() converts them.
 */
#include "tour/TourGame.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "window/AppRunner.h"

// POSIX leaves this declaration to the program; start() copies the list for the child.
extern char** environ;
namespace fs = std::filesystem;
using engine::Json;
using Clock = std::chrono::steady_clock;

namespace {

// Must agree with the --window argument in start(), because window() scales by these: 540/1080 and
// 960/1920 make one reference pixel half a window point.
constexpr float kWindowWidth = 540, kWindowHeight = 960;  // --window 540x960

// Matches the element's name, its text, its whole path, or the end of its path from a slash on.
bool named(const Json& e, const std::string& name) {
    if (e.value("name", "") == name || e.value("text", "") == name) return true;
    const std::string path = e.value("path", "");
    if (path == name) return true;
    // With "HUD/BtnRetry" and "BtnRetry" the comparison starts at 12 - 8 - 1 = 3, the slash, so
    // "HUD/OldBtnRetry" does not match. The size test keeps the unsigned subtraction from
    // wrapping.
    return path.size() > name.size() && path.compare(path.size() - name.size() - 1, std::string::npos, "/" + name) == 0;
}

// A panel parked off the screen (the closed shop) still takes presses where nobody can press.
bool onScreen(const Json& e) {
    const Json& r = e["rect"];
    if (r[2].get<float>() <= 0 || r[3].get<float>() <= 0) return false;  // not laid out yet
    // The centre decides, since that is where tap() presses: a panel half off the screen still
    // counts while its centre is inside.
    const float x = r[0].get<float>() + r[2].get<float>() / 2, y = r[1].get<float>() + r[3].get<float>() / 2;
    return x >= 0 && x <= 1080 && y >= 0 && y <= 1920;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

// Returns the first match in dump order. The pointer leads into this frame's elements, so it is
// good only while the frame lives unchanged.
const Json* UiFrame::control(const std::string& name) const {
    for (const Json& e : elements)
        if (e.value("raycast", false) && named(e, name) && onScreen(e)) return &e;
    return nullptr;
}

// Looks for the part anywhere in the path and, unlike control(), also returns elements that take
// no press or lie off the screen.
const Json* UiFrame::withPath(const std::string& part) const {
    for (const Json& e : elements)
        if (e.value("path", "").find(part) != std::string::npos) return &e;
    return nullptr;
}

// The text must match as a whole, and the element must be one that a press would reach.
bool UiFrame::showsText(const std::string& text) const {
    for (const Json& e : elements)
        if (e.value("raycast", false) && e.value("text", "") == text) return true;
    return false;
}

// log_ reads the member out_ because the parameter has been moved from by then; this relies on
// out_ being declared before log_ in the class.
TourGame::TourGame(std::string display, std::string out)
    : display_(std::move(display)), out_(std::move(out)), log_(out_ + "/fabricdash.log") {}

// A game still running is killed and then reaped, so no zombie stays behind. Once exited_ is set
// the process id has been reaped and may belong to another process, so it is left alone.
TourGame::~TourGame() {
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool TourGame::start(const std::vector<std::string>& args, std::string& why) {
    std::vector<std::string> argStore{appPath(), "--window", "540x960", "--snapshot-dir", out_ + "/snapshots"};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv and envp hold bare pointers into the two stores, so the stores must be complete before
    // this and stay unchanged until the spawn. Both lists must end in a null pointer.
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    // An inherited DISPLAY is left out, so the child sees one entry and it is the display given
    // here.
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) envStore.emplace_back(*e);
    envStore.push_back("DISPLAY=" + display_);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The error output shares the log's open file, so both streams land in one log without
    // overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawn returns the error number itself; zero means the child was created.
    int rc = posix_spawn(&pid, argStore[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        why = "cannot start " + argStore[0];
        return false;
    }
    pid_ = pid;
    // The window appears once the game has its GL context; on a loaded machine that takes a while.
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < deadline && running()) {
        std::string found;
        if (xdotool("search --onlyvisible --pid " + std::to_string(pid_), &found) && !found.empty()) {
            // The search prints one id a line and the first is taken. Without a newline find gives
            // npos, and substr keeps the whole text.
            windowId_ = found.substr(0, found.find('\n'));
            // Keys go to the focused window; with no window manager the test gives it the focus.
            xdotool("windowfocus " + windowId_);
            return true;
        }
        pause(200);
    }
    why = running() ? "no window of the game appeared" : "the game ended before it showed a window";
    return false;
}

// Asks without blocking whether the child has ended. The call that sees the end also reaps it,
// which works only once, so the result is kept in exited_ and exitCode_. An end by signal gives
// -1.
bool TourGame::running() {
    if (exited_ || pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

UiFrame TourGame::snapshot(std::string& why) {
    UiFrame frame;
    if (!running()) {
        why = "the game is not running (exit code " + std::to_string(exitCode_) + ")";
        return frame;
    }
    char name[32];
    // The file name is worked out in advance: with snapshots_ at 0 it is snapshot-0001. The count
    // must keep step with the game's own numbering, so it goes up only when the file is there.
    std::snprintf(name, sizeof name, "snapshot-%04d", snapshots_ + 1);
    const fs::path base = fs::path(out_) / "snapshots" / name;
    const fs::path dump = base.string() + ".jsonl";
    // One signal for one file, waited for before returning: pending signals of the same kind merge
    // into one.
    kill(pid_, SIGUSR1);
    // A frame under a sanitizer and a software renderer on a busy machine can take long; the
    // snapshot comes with the next frame drawn.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!fs::exists(dump)) {
        if (Clock::now() > deadline || !running()) {
            why = running() ? "no snapshot within 60 s" : "the game ended (exit code " + std::to_string(exitCode_) + ")";
            return frame;
        }
        pause(20);
    }
    ++snapshots_;
    std::ifstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) frame.elements.push_back(Json::parse(line));
    frame.picture = base.string() + ".png";
    return frame;
}

// Takes at least one snapshot, even with zero seconds, and tests it before looking at the clock. A
// single snapshot may wait up to 60 s itself, so the call can last longer than asked.
UiFrame TourGame::waitFor(const std::function<bool(const UiFrame&)>& done, int seconds, std::string& why) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (true) {
        UiFrame frame = snapshot(why);
        if (frame.elements.empty()) return frame;
        if (done(frame)) return frame;
        if (Clock::now() > deadline) {
            why = "the state did not come within " + std::to_string(seconds) + " s";
            return {};
        }
        pause(250);
    }
}

UiFrame TourGame::waitForControl(const std::string& name, int seconds, std::string& why) {
    // A popup sliding in moves its buttons; a player presses once they stand still. A pulsing
    // button grows and shrinks about its centre, which stays put.
    float lastX = -1e9f, lastY = -1e9f;
    return waitFor(
        [&](const UiFrame& f) {
            const Json* c = f.control(name);
            if (!c) return false;
            const Json& r = (*c)["rect"];
            const float x = r[0].get<float>() + r[2].get<float>() / 2, y = r[1].get<float>() + r[3].get<float>() / 2;
            // Still means less than 2 reference pixels on each axis since the last sighting: 540
            // to 541 passes, 540 to 543 does not. The far-off starting values make the first
            // sighting fail, so it takes two snapshots at least.
            const bool still = std::abs(x - lastX) < 2 && std::abs(y - lastY) < 2;
            lastX = x;
            lastY = y;
            return still;
        },
        seconds, why);
}

// Presses the control once it stands still, then watches for up to 15 s before pressing again. The
// condition is tested only after a press, so one that already holds does not prevent the first.
UiFrame TourGame::tapUntil(const std::string& name, const std::function<bool(const UiFrame&)>& done, int seconds,
                           std::string& why) {
    // A press during a screen's fade or a panel's slide can land on nothing; a player presses again.
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        UiFrame frame = waitForControl(name, seconds, why);
        if (frame.elements.empty()) return frame;
        // The control is there: waitForControl returns a filled frame only after finding it in
        // that same frame.
        tap(*frame.control(name));
        // The last watch is cut to the time left: with 40 s in all, a press at 30 s is watched for
        // 10.
        const auto retry = std::min(deadline, Clock::now() + std::chrono::seconds(15));
        while (Clock::now() < retry) {
            frame = snapshot(why);
            if (frame.elements.empty()) return frame;
            if (done(frame)) return frame;
            pause(250);
        }
        if (!running()) break;
    }
    why = "pressing " + name + " did not lead on within " + std::to_string(seconds) + " s";
    return {};
}

// The same rhythm as tapUntil, but the key is sent at once, whatever the screen shows.
UiFrame TourGame::keyUntil(const std::string& keysym, const std::function<bool(const UiFrame&)>& done, int seconds,
                           std::string& why) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        key(keysym);
        const auto retry = std::min(deadline, Clock::now() + std::chrono::seconds(15));
        while (Clock::now() < retry) {
            UiFrame frame = snapshot(why);
            if (frame.elements.empty()) return frame;
            if (done(frame)) return frame;
            pause(250);
        }
    }
    why = "the key " + keysym + " did not lead on within " + std::to_string(seconds) + " s";
    return {};
}

std::string TourGame::window(float x, float y) const {
    // Reference pixels (origin bottom-left) to the window's points (origin top-left).
    const int wx = static_cast<int>(x * kWindowWidth / 1080.0f);
    // The y axis is turned over: reference (540, 480) gives x 270 and y (1920 - 480) / 2 = 720.
    const int wy = static_cast<int>((1920.0f - y) * kWindowHeight / 1920.0f);
    return "--window " + windowId_ + " " + std::to_string(wx) + " " + std::to_string(wy);
}

void TourGame::tap(const Json& e) {
    const Json& r = e["rect"];
    const float x = r[0].get<float>() + r[2].get<float>() / 2, y = r[1].get<float>() + r[3].get<float>() / 2;
    press(x, y);
    pause(120);  // a finger rests a moment; the game sees the press and the release in their own frames
    release();
}

// Move and press go in one command, so the button goes down at the new place. It stays down until
// release(), and moves in between make a drag.
void TourGame::press(float x, float y) { xdotool("mousemove " + window(x, y) + " mousedown 1"); }
void TourGame::moveTo(float x, float y) { xdotool("mousemove " + window(x, y)); }
void TourGame::release() { xdotool("mouseup 1"); }

void TourGame::moveThrough(const std::vector<std::pair<float, float>>& points, int ms) {
    // One xdotool run for the whole movement: starting a process for each step would be slower
    // than any hand.
    std::string args;
    // This buffer hides the pause() function inside this method. The sleep stands between points
    // only: three points have two sleeps, and 16 ms becomes "sleep 0.016".
    char pause[32];
    std::snprintf(pause, sizeof pause, " sleep %.3f ", ms / 1000.0);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) args += pause;
        args += "mousemove " + window(points[i].first, points[i].second);
    }
    if (!args.empty()) xdotool(args);
}

void TourGame::key(const std::string& keysym) {
    // Focus is set again before each key, as the key commands name no window.
    xdotool("windowfocus " + windowId_);
    xdotool("keydown " + keysym);
    pause(120);
    xdotool("keyup " + keysym);
}

// Returns the game's exit code. After a timeout it kills and reaps the game and sets exited_, so
// the destructor leaves it alone; that -1 looks the same as an end by signal.
int TourGame::waitExit(int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (running()) {
        if (Clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            exited_ = true;
            return -1;
        }
        pause(50);
    }
    return exitCode_;
}

// Blocks until the command ends, so a movement with sleeps takes its full time here. True means
// exit status 0; the text is appended to `output`, not put in its place.
bool TourGame::xdotool(const std::string& args, std::string* output) {
    // Every argument is a number, a window id or a key name of this file: nothing from outside.
    const std::string command = "DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char buf[256];
    // Reads to the end even when nobody wants the text, so the command can finish writing before
    // the pipe is closed.
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
        if (output) output->append(buf, n);
    return pclose(pipe) == 0;
}
