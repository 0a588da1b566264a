/*
 * Takes events from SDL's queue and turns them into quit requests, size updates and pause changes,
 * passing everything else to the input translator. Focus, minimised and background flags are kept
 * separately and combined in updatePause, which tells the world only when the result changes.
 */
#include "engine/window/EventPump.h"

#include <SDL.h>

#include "engine/time/World.h"
#include "engine/window/PortraitSurface.h"
#include "engine/window/Window.h"

namespace engine {

EventPump::EventPump(Window* window) : window_(window) {}

void EventPump::updateSizes(World& world) {
    if (!window_) return;
    PixelSize points = window_->size();
    PixelSize pixels = window_->drawableSize();
    const PixelRect area = portraitArea(pixels);
    input_.setSizes(Vec2(points.width, points.height), Vec2(pixels.width, pixels.height), world.input,
                    Vec2(area.x, area.y), Vec2(area.width, area.height));
    // Scales the window's dpi from points to pixels: 160 with 720 points across 1440 pixels gives
    // 320. A dpi of zero or less keeps the previous value.
    if (float dpi = window_->dpi(); dpi > 0) world.input.dpi = dpi * float(pixels.width) / float(points.width);
}

void EventPump::poll(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, world);
}

void EventPump::wait(World& world, int timeoutMs) {
    SDL_Event e;
    // SDL returns at most one event here, so poll then drains whatever else has queued up; a
    // timeout still polls.
    if (SDL_WaitEventTimeout(&e, timeoutMs)) handle(e, world);
    poll(world);
}

void EventPump::handle(const SDL_Event& e, World& world) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            world.requestQuit();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            updatePause(world);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            updatePause(world);
            return;
        case SDL_WINDOWEVENT:
            // Events of other windows are ignored. Without a window of its own, the pump accepts
            // them all.
            if (window_ && e.window.windowID != window_->id()) return;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: updateSizes(world); return;
                case SDL_WINDOWEVENT_CLOSE: world.requestQuit(); return;
                default: return;
            }
            updatePause(world);
            return;
        default:
            input_.handle(e, world.input);
            return;
    }
}

void EventPump::updatePause(World& world) {
    // Any one reason is enough, and all must clear before resuming: losing focus and then
    // minimising sends one pause, and restoring without focus stays paused.
    bool paused = !focused_ || minimized_ || background_;
    if (paused == paused_) return;
    paused_ = paused;
    // Input is released before the application hears of the pause.
    if (paused) input_.release(world.input);
    world.applicationPause(paused);
}

}  // namespace engine
