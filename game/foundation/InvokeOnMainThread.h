#pragma once
// The older of the two main-thread dispatchers: Action(action, arg) queues action(arg) under one
// shared lock, and every frame the main thread runs the queue in order while holding that lock.
#include <any>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class InvokeOnMainThread : public engine::Component {
public:
    using ActionFn = std::function<void(std::any)>;

    // Makes the "InvokeOnMainThread" object (kept across scene loads) once.
    static InvokeOnMainThread* CreateInstance();
    static InvokeOnMainThread* instance() { return instance_.get(); }

    // Queues action(arg) for the main thread; safe from any thread. Work queued before the
    // dispatcher exists waits for it.
    static void Action(ActionFn action, std::any arg = {});

    // Runs everything queued, in order (the frame step calls it).
    static void drain();

    void Awake() override;
    void Update() override;

private:
    static inline engine::Ref<InvokeOnMainThread> instance_;
    // Recursive: an action may queue more work, which then runs in the same drain.
    static std::recursive_mutex& lock();
    static std::vector<ActionFn>& actions();
    static std::vector<std::any>& args();
};

}  // namespace game
