#pragma once
// Pointer and key state of the current frame, fed by the window's events or by an input script.
// Coordinates are screen pixels, origin bottom-left.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class Key : uint8_t { Space, E, B, S, Escape, Count };
// "space", "e", "b", "s", "escape"; answers false for other names.
bool keyFromName(const std::string& name, Key& out);
// The name keyFromName reads back.
const char* keyName(Key key);

struct PointerEvent {
    enum class Kind : uint8_t { Down, Move, Up } kind;
    Vec2 position;
};

struct KeyEvent {
    Key key;
    bool down;
};

class InputState {
public:
    // Queue events; they take effect at the start of the next frame, in order.
    void queuePointer(PointerEvent::Kind kind, Vec2 position) { queuedPointer_.push_back({kind, position}); }
    void queueKey(Key key, bool down) { queuedKeys_.push_back({key, down}); }
    void queueText(const std::string& text) { queuedText_ += text; }

    // What the next frame will take, in order (a session recording reads it).
    const std::vector<PointerEvent>& queuedPointer() const { return queuedPointer_; }
    const std::vector<KeyEvent>& queuedKeys() const { return queuedKeys_; }
    const std::string& queuedText() const { return queuedText_; }

    // Moves queued events into this frame's state.
    void beginFrame();
    // Clears the one-frame flags.
    void endFrame();

    Vec2 pointerPosition() const { return position_; }
    bool pointerPressed() const { return pressed_; }
    bool pointerWentDown() const { return wentDown_; }
    bool pointerWentUp() const { return wentUp_; }
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    bool key(Key k) const { return held_[static_cast<int>(k)]; }
    bool keyDown(Key k) const { return down_[static_cast<int>(k)]; }
    bool keyUp(Key k) const { return up_[static_cast<int>(k)]; }
    const std::string& textTyped() const { return frameText_; }

    // Screen size in pixels, safe area and DPI (headless: 1080x1920).
    Vec2 screenSize{1080, 1920};
    Vec4 safeArea{0, 0, 1080, 1920};  // x, y, width, height
    // Simulated device insets (left, top, right, bottom) in pixels of the 1080x1920 reference
    // screen, as a notch and rounded corners would take them (--safe-area).
    Vec4 safeInsets{0, 0, 0, 0};
    // Sets the screen size and the safe area: the screen less the insets, scaled to its size.
    void setScreenSize(Vec2 size);
    float dpi = 420;

private:
    std::vector<PointerEvent> queuedPointer_, frameEvents_;
    std::vector<KeyEvent> queuedKeys_;
    std::string queuedText_, frameText_;
    Vec2 position_{0, 0};
    bool pressed_ = false, wentDown_ = false, wentUp_ = false;
    bool held_[static_cast<int>(Key::Count)] = {};
    bool down_[static_cast<int>(Key::Count)] = {};
    bool up_[static_cast<int>(Key::Count)] = {};
};

// Read access for game code.
class Input {
public:
    static Vec2 pointerPosition();
    static bool pointerPressed();
    static bool pointerWentDown();
    static bool pointerWentUp();
    static bool keyDown(Key k);
    static bool keyUp(Key k);
    static bool key(Key k);
    static Vec2 screenSize();
    // The state read above; the running world sets its own for its life.
    static void use(InputState* state);
};

}  // namespace engine
