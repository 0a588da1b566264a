/*
 * Builds the waits that routines co_await and connects routines to the world that runs them. A
 * wait function fills a Wait with its kind, deadline or condition and the current frame; co_await
 * then moves it into the routine's promise. Awaiting a Routine starts it on the same component and
 * makes the outer one wait for its state.
 */
#include "engine/time/Routine.h"

#include <exception>

#include "engine/platform/Log.h"
#include "engine/time/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is the way to reach the exception's type here; the error is logged and goes
        // no further.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("[Routine] A routine failed: ") + e.what());
    } catch (...) {
        Log::error("[Routine] A routine failed");
    }
    state->done = true;
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
    World& w = World::current();
    World::RoutineEntry* host = w.running_;
    // Returning false resumes the awaiting routine at once. That happens when no routine is
    // running or its component is gone, and then the inner routine is not started.
    if (!host || !host->host || !host->host->target) return false;
    auto* hostComponent = static_cast<Component*>(host->host->target);
    RoutineHandle inner = w.startRoutine(*hostComponent, std::move(*this));
    if (!inner.running()) return false;  // finished at once: go on without waiting
    Wait& wait = awaiting.promise().wait;
    wait.kind = Wait::Kind::Routine;
    wait.other = inner.state;
    wait.frame = w.time.frameCount;
    return true;
}

namespace detail {
void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h.promise().wait = std::move(wait);
}
}  // namespace detail

// Deadlines are absolute and set when the wait is built, not when it is awaited: at time 10,
// WaitForSeconds(2.5) waits until 12.5.
static detail::WaitAwaiter make(Wait::Kind kind, double until = 0) {
    detail::WaitAwaiter a;
    a.wait.kind = kind;
    a.wait.until = until;
    a.wait.frame = World::current().time.frameCount;
    return a;
}

detail::WaitAwaiter WaitForSeconds(float s) { return make(Wait::Kind::GameSeconds, World::current().time.time + s); }
detail::WaitAwaiter WaitForSecondsRealtime(float s) {
    return make(Wait::Kind::RealSeconds, World::current().time.realtimeSinceStartup + s);
}
detail::WaitAwaiter NextFrame() { return make(Wait::Kind::Frame); }
detail::WaitAwaiter WaitForEndOfFrame() { return make(Wait::Kind::EndOfFrame); }
detail::WaitAwaiter detail::waitUntil(std::function<bool()> condition) {
    auto a = make(Wait::Kind::Condition);
    a.wait.condition = std::move(condition);
    return a;
}
detail::WaitAwaiter detail::waitWhile(std::function<bool()> condition) {
    return waitUntil([c = std::move(condition)] { return !c(); });
}
detail::WaitAwaiter detail::waitOn(std::weak_ptr<const void> object, bool (*over)(const void*)) {
    auto a = make(Wait::Kind::Watch);
    // Held weakly, so waiting does not keep the object alive.
    a.wait.watched = std::move(object);
    a.wait.over = over;
    return a;
}
detail::WaitAwaiter WaitFor(const RoutineHandle& other) {
    auto a = make(Wait::Kind::Routine);
    a.wait.other = other.state;
    return a;
}

// A component's routines run in the world.
RoutineHandle Component::startRoutine(Routine routine) { return World::current().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(const RoutineHandle& h) { World::current().stopRoutine(h); }
void Component::stopAllRoutines() { World::current().stopRoutines(*this); }

}  // namespace engine
