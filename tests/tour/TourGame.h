#pragma once
// The real fabricdash binary in a window on a virtual display, played with the mouse and keyboard
// through xdotool (X's own input path, as a player's hand would be) and watched through the game's
// snapshots (--snapshot-dir: SIGUSR1 writes the frame's UI dump and picture).
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Json.h"

// One UI dump: one element a line, rects in pixels of the 1080x1920 bottom-left screen.
struct UiFrame {
    std::vector<engine::Json> elements;
    std::string picture;  // the snapshot's PNG
    // The first element a press would land on whose name (or text, or path end) is `name`;
    // nullptr when there is none.
    const engine::Json* control(const std::string& name) const;
    // The first listed element whose path contains `part` (shown or not); nullptr when none.
    const engine::Json* withPath(const std::string& part) const;
    bool shows(const std::string& name) const { return control(name) != nullptr; }
    // Whether any element a press would land on carries this text.
    bool showsText(const std::string& text) const;
};

class TourGame {
public:
    // `out`: the folder for the game's log and snapshots.
    TourGame(std::string display, std::string out);
    ~TourGame();

    // Starts the binary with `args` (the window size is `--window 540x960`) and waits for its window.
    bool start(const std::vector<std::string>& args, std::string& why);
    bool running();
    // A snapshot of the current frame; an empty frame (reason in `why`) when none came in time.
    UiFrame snapshot(std::string& why);
    // Snapshots until `done` holds; answers the frame that satisfied it, or an empty frame
    // (with the last reason in `why`) after `seconds`.
    UiFrame waitFor(const std::function<bool(const UiFrame&)>& done, int seconds, std::string& why);

    // Snapshots until the control `name` stands still on the screen (the same rect twice running).
    UiFrame waitForControl(const std::string& name, int seconds, std::string& why);

    // Presses the control `name` once it stands still, and again while `done` does not hold
    // (a press during a transition lands on nothing); answers the frame where `done` held.
    UiFrame tapUntil(const std::string& name, const std::function<bool(const UiFrame&)>& done, int seconds, std::string& why);

    // The same for a key (a press the game did not take is pressed again).
    UiFrame keyUntil(const std::string& keysym, const std::function<bool(const UiFrame&)>& done, int seconds, std::string& why);

    // Mouse presses at the centre of an element's rect, and drags in reference pixels.
    void tap(const engine::Json& element);
    void press(float x, float y);
    void moveTo(float x, float y);
    // A held pointer moved through these points in turn (reference pixels), `ms` apart, as one
    // steady movement of the hand.
    void moveThrough(const std::vector<std::pair<float, float>>& points, int ms);
    void release();
    void key(const std::string& keysym);

    // Waits for the game to end by itself; answers its exit code (-1 when killed after `seconds`).
    int waitExit(int seconds);
    const std::string& logPath() const { return log_; }

private:
    bool xdotool(const std::string& args, std::string* output = nullptr);
    std::string window(float x, float y) const;  // "--window W X Y" for a reference point

    std::string display_, out_, log_, windowId_;
    int pid_ = 0;
    int snapshots_ = 0;
    bool exited_ = false;
    int exitCode_ = -1;
};
