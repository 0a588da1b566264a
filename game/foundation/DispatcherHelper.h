#pragma once
// Hands work from any thread to the main thread. RunOnMainThread queues into the backlog under its
// lock; once per frame the main thread swaps the backlog with the (empty) batch list and runs the
// batch outside the lock, so queuing and draining allocate nothing in steady state. Work queued
// while a batch runs waits for the next frame.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class DispatcherHelper : public engine::Component {
public:
    using Action = std::function<void()>;

    // Queues `action` for the main thread; safe from any thread.
    static void RunOnMainThread(Action action);
    // Runs `action` (with `state`) on a worker thread.
    static void RunAsync(Action action);
    template <class S>
    static void RunAsync(std::function<void(S)> action, S state) {
        RunAsync([action = std::move(action), state = std::move(state)]() mutable { action(std::move(state)); });
    }

    // Makes the "DispatcherHelper" object (kept across scene loads) when the world has none;
    // the app calls this once it has started.
    static DispatcherHelper* CreateInstance();
    static DispatcherHelper* instance() { return _instance.get(); }

    // Runs the work queued so far (the frame step calls it).
    static void drain();

    void Awake() override;
    void Update() override;

private:
    static inline engine::Ref<DispatcherHelper> _instance;
    static inline std::atomic<bool> _queued{false};
    static std::mutex& backlogLock();
    static std::vector<Action>& backlog();
    static std::vector<Action>& actions();
};

}  // namespace game
