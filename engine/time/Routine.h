#pragma once
// Timed routines: C++20 coroutines hosted by a component. A routine runs at once up to its first
// wait, then resumes on the main thread at its place in the frame; it ends when its host is
// destroyed or deactivated and never resumes on a dead host.
//
//   engine::Routine Blink::run() {
//       co_await engine::WaitForSeconds(0.5f);   // game time
//       co_await engine::NextFrame();
//       co_await engine::WaitUntil([this] { return ready; });
//   }
#include "engine/platform/StdCompat.h"  // <coroutine>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/time/BlockPool.h"

namespace engine {

struct RoutineState {
    bool done = false;
};

// What a suspended routine waits for.
struct Wait {
    enum class Kind { None, Frame, GameSeconds, RealSeconds, EndOfFrame, Condition, Routine, Watch } kind = Kind::None;
    double until = 0;       // game or real time to resume at
    long long frame = 0;    // frame in which the wait began (never resume in it, but for EndOfFrame)
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> other;  // routine waited on
    // Watch: an object held elsewhere, over once `over(object)` says so or the object is gone. A
    // condition without a closure, so waiting on a tween allocates nothing.
    std::weak_ptr<const void> watched;
    bool (*over)(const void* object) = nullptr;
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        std::shared_ptr<RoutineState> state = std::allocate_shared<RoutineState>(BlockPool::Allocator<RoutineState>());
        // Frames of routines come from the pool: starting one costs no heap allocation once
        // routines of its size have run before.
        static void* operator new(std::size_t bytes) { return BlockPool::allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { BlockPool::release(frame, bytes); }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); handle_ = o.handle_; o.handle_ = {}; }
        return *this;
    }
    ~Routine() { reset(); }

    // Hands the coroutine over (to the scheduler).
    Handle release() { Handle h = handle_; handle_ = {}; return h; }
    bool valid() const { return static_cast<bool>(handle_); }

    // co_await on a routine starts it on the same host and waits until it completes.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> awaiting);
    void await_resume() const noexcept {}

private:
    void reset() { if (handle_) { handle_.destroy(); handle_ = {}; } }
    Handle handle_;
};

// A started routine; stop it or wait for it.
struct RoutineHandle {
    std::shared_ptr<RoutineState> state;
    unsigned long long id = 0;
    bool running() const { return state && !state->done; }
    explicit operator bool() const { return running(); }
};

// ---- awaitables ----
namespace detail {
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter WaitForSeconds(float seconds);          // game time; frozen while time scale is 0
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);  // real time
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitForEndOfFrame();
namespace detail {
WaitAwaiter waitUntil(std::function<bool()> condition);
WaitAwaiter waitWhile(std::function<bool()> condition);
// GCC 12 destroys a closure written inside a co_await expression twice, so a condition that
// captures values with destructors (shared_ptr, string, function) would free them early. Such
// conditions are refused at compile time; capture this, pointers or references, or name it first.
template <class F>
inline constexpr bool safeCondition = std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}  // namespace detail

template <class F> detail::WaitAwaiter WaitUntil(F&& condition) {
    static_assert(detail::safeCondition<F>,
                  "WaitUntil: capture only this, pointers or references, or pass a named condition");
    return detail::waitUntil(std::function<bool()>(std::forward<F>(condition)));
}
template <class F> detail::WaitAwaiter WaitWhile(F&& condition) {
    static_assert(detail::safeCondition<F>,
                  "WaitWhile: capture only this, pointers or references, or pass a named condition");
    return detail::waitWhile(std::function<bool()>(std::forward<F>(condition)));
}
detail::WaitAwaiter WaitFor(const RoutineHandle& other);   // until another routine has ended
// Until `over(object)` holds (checked from the next frame on, like WaitUntil) or `object` is gone.
template <class T> detail::WaitAwaiter WaitOn(const std::weak_ptr<T>& object, bool (*over)(const void* object));

namespace detail {
WaitAwaiter waitOn(std::weak_ptr<const void> object, bool (*over)(const void*));
}  // namespace detail
template <class T> detail::WaitAwaiter WaitOn(const std::weak_ptr<T>& object, bool (*over)(const void* object)) {
    return detail::waitOn(object, over);
}

}  // namespace engine
