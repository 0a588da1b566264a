/*
 * Turns queued pointer, key and text events into the state of one frame, and answers Input's
 * static queries from the InputState last given to Input::use. A frame calls beginFrame, lets the
 * game read, then calls endFrame; events queued meanwhile wait for the next beginFrame. While no
 * state is set, queries read a default one.
 */
#include "engine/input/Input.h"

#include <algorithm>


namespace engine {
namespace {
InputState* g_state = nullptr;
const InputState& state() {
    static const InputState none;
    return g_state ? *g_state : none;
}
}  // namespace

// The pointer is not owned: pass null or another state before this one is destroyed.
void Input::use(InputState* s) { g_state = s; }

namespace {
// Indexed by the value of Key, so the order must match the enumeration, with one name for each key
// before Count.
const char* const kKeyNames[] = {"space", "e", "b", "s", "escape"};
}

bool keyFromName(const std::string& name, Key& out) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (name == kKeyNames[i]) { out = static_cast<Key>(i); return true; }
    return false;
}

const char* keyName(Key key) { return key < Key::Count ? kKeyNames[static_cast<int>(key)] : "?"; }

void InputState::beginFrame() {
    frameEvents_.swap(queuedPointer_);
    queuedPointer_.clear();
    for (auto& e : frameEvents_) {
        position_ = e.position;
        // A down and an up in one batch leave pressed_ false but set both one-frame flags, so a
        // quick tap is still seen.
        if (e.kind == PointerEvent::Kind::Down) { pressed_ = true; wentDown_ = true; }
        if (e.kind == PointerEvent::Kind::Up) { pressed_ = false; wentUp_ = true; }
    }
    for (auto& k : queuedKeys_) {
        int i = static_cast<int>(k.key);
        // Comparing with held_ keeps a repeated down event from counting as a new press.
        if (k.down && !held_[i]) down_[i] = true;
        if (!k.down && held_[i]) up_[i] = true;
        held_[i] = k.down;
    }
    queuedKeys_.clear();
    frameText_.swap(queuedText_);
    queuedText_.clear();
}

void InputState::endFrame() {
    // The pointer position, pressed_ and held_ carry over to the next frame.
    wentDown_ = wentUp_ = false;
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) down_[i] = up_[i] = false;
    frameEvents_.clear();
    frameText_.clear();
}

Vec2 Input::pointerPosition() { return state().pointerPosition(); }
bool Input::pointerPressed() { return state().pointerPressed(); }
bool Input::pointerWentDown() { return state().pointerWentDown(); }
bool Input::pointerWentUp() { return state().pointerWentUp(); }
bool Input::keyDown(Key k) { return state().keyDown(k); }
bool Input::keyUp(Key k) { return state().keyUp(k); }
bool Input::key(Key k) { return state().key(k); }
Vec2 Input::screenSize() { return state().screenSize; }

void InputState::setScreenSize(Vec2 size) {
    screenSize = size;
    float sx = size.x / 1080.0f, sy = size.y / 1920.0f;
    // On a 540x960 screen the scale is 0.5, so a top inset of 100 takes 50 pixels and leaves a
    // safe height of 910.
    float left = safeInsets.x * sx, top = safeInsets.y * sy, right = safeInsets.z * sx, bottom = safeInsets.w * sy;
    safeArea = Vec4(left, bottom, std::max(0.0f, size.x - left - right), std::max(0.0f, size.y - top - bottom));
}

}  // namespace engine
