/*
 * Translates SDL events into queued pointer, key and text input. Mouse and finger share one
 * pointer: whichever presses first owns it until it lifts or release is called, and the other's
 * events do not steer meanwhile. Positions become pixels of the shown area by the sizes last given
 * to setSizes, then pass through pointer, which adds the current drag's shift and remembers the
 * place for release.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>

#include <SDL.h>

namespace engine {
namespace {

bool keyOf(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_e: key = Key::E; return true;
        case SDLK_b: key = Key::B; return true;
        case SDLK_s: key = Key::S; return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: key = Key::Escape; return true;
        default: return false;
    }
}

}  // namespace

void SdlInput::setSizes(Vec2 windowPoints, Vec2 drawablePixels, InputState& input, Vec2 areaOrigin, Vec2 areaSize) {
    // A size with a zero side keeps the last good one, so toScreen does not divide by zero.
    if (windowPoints.x > 0 && windowPoints.y > 0) windowPoints_ = windowPoints;
    if (drawablePixels.x > 0 && drawablePixels.y > 0) drawablePixels_ = drawablePixels;
    const bool part = areaSize.x > 0 && areaSize.y > 0;
    areaOrigin_ = part ? areaOrigin : Vec2(0, 0);
    areaSize_ = part ? areaSize : Vec2(0, 0);
    input.setScreenSize(part ? areaSize : drawablePixels_);
}

Vec2 SdlInput::toScreen(float x, float y) const {
    float sx = drawablePixels_.x / windowPoints_.x;
    float sy = drawablePixels_.y / windowPoints_.y;
    // SDL's y runs down and the screen's runs up, hence the flip. With a 540x960 window on a
    // 1080x1920 drawable and no area origin, (100, 200) becomes (200, 1520).
    return Vec2(x * sx, drawablePixels_.y - y * sy) - areaOrigin_;
}

void SdlInput::release(InputState& input) {
    if (!pointerHeld()) return;
    mouseHeld_ = fingerHeld_ = false;
    // Queued directly, as last_ already holds the drag's shift and pointer would add it again. The
    // real lift that may follow finds nothing held and is ignored.
    input.queuePointer(PointerEvent::Kind::Up, last_);
}

void SdlInput::pointer(PointerEvent::Kind kind, Vec2 position, InputState& input) {
    if (kind == PointerEvent::Kind::Down) {
        dragShift_ = Vec2(0, 0);
        if (areaSize_.x > 0 && areaSize_.y > 0) {
            // In a column 600 wide, a press at x -160 lands on 0 with a shift of 160, so a later
            // move to -60 reads as 100. The upper bound is the size less 1, to stay inside the
            // column.
            const Vec2 onColumn(std::clamp(position.x, 0.0f, areaSize_.x - 1), std::clamp(position.y, 0.0f, areaSize_.y - 1));
            dragShift_ = onColumn - position;
        }
    }
    position += dragShift_;
    last_ = position;
    input.queuePointer(kind, position);
    if (kind == PointerEvent::Kind::Up) dragShift_ = Vec2(0, 0);
}

bool SdlInput::handle(const SDL_Event& e, InputState& input) {
    using Kind = PointerEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive again as mouse events; the finger events below already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A second press while held, or a lift whose press was blocked or already released, is
            // taken without queuing anything.
            if (down == mouseHeld_ || fingerHeld_) return true;
            mouseHeld_ = down;
            pointer(down ? Kind::Down : Kind::Up, toScreen(float(e.button.x), float(e.button.y)), input);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerHeld_) return false;
            pointer(Kind::Move, toScreen(float(e.motion.x), float(e.motion.y)), input);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            // Touch positions are fractions of the window, so they scale by the drawable's pixels
            // alone, without the window's points.
            Vec2 p = Vec2(e.tfinger.x * drawablePixels_.x, (1.0f - e.tfinger.y) * drawablePixels_.y) - areaOrigin_;
            if (e.type == SDL_FINGERDOWN) {
                // Only the first finger steers; others are ignored until it lifts.
                if (fingerHeld_ || mouseHeld_) return true;
                fingerHeld_ = true;
                finger_ = e.tfinger.fingerId;
                pointer(Kind::Down, p, input);
            } else if (fingerHeld_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERUP) fingerHeld_ = false;
                pointer(e.type == SDL_FINGERUP ? Kind::Up : Kind::Move, p, input);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Editing keys reach the focused input field as text: '\b' deletes, '\n' ends the edit.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) {
                input.queueText("\b");
                return true;
            }
            if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
                input.queueText("\n");
                return true;
            }
            Key key;
            if (!keyOf(e.key.keysym.sym, key)) return false;
            // A held key goes down once. Backspace and Return were handled above, so their repeats
            // still come through as text.
            if (e.key.repeat) return true;
            input.queueKey(key, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT:
            input.queueText(e.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
