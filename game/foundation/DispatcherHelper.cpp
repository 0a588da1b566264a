/*
 * Runs queued work on the main thread by letting two static lists trade places: callers append to
 * the backlog, and drain swaps it for the batch list and runs that. An atomic flag spares idle
 * frames the lock. Because the lists are static, work can be queued before the component exists;
 * it waits until the first drain.
 */
#include "game/foundation/DispatcherHelper.h"

#include <exception>
#include <thread>

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"
#include "engine/time/World.h"

namespace game {

FD_COMPONENT(DispatcherHelper);

namespace {
std::vector<DispatcherHelper::Action> makeList() {
    std::vector<DispatcherHelper::Action> list;
    list.reserve(8);
    return list;
}
}  // namespace

std::mutex& DispatcherHelper::backlogLock() {
    // Built on first call, which C++ makes thread-safe, so callers do not depend on the order in
    // which static objects are initialised.
    static std::mutex lock;
    return lock;
}

std::vector<DispatcherHelper::Action>& DispatcherHelper::backlog() {
    static std::vector<Action> list = makeList();
    return list;
}

std::vector<DispatcherHelper::Action>& DispatcherHelper::actions() {
    static std::vector<Action> list = makeList();
    return list;
}

void DispatcherHelper::RunOnMainThread(Action action) {
    std::lock_guard<std::mutex> guard(backlogLock());
    backlog().push_back(std::move(action));
    // Set while the lock is held. drain clears it under the same lock, so it can't clear the flag
    // for an action it did not take.
    _queued.store(true);
}

void DispatcherHelper::RunAsync(Action action) {
    if constexpr (!engine::Threads::available) {
        RunOnMainThread(std::move(action));  // between frames, where no thread can be started
        return;
    }
    std::thread([a = std::move(action)] {
        // An exception leaving a thread's function would end the whole process through
        // std::terminate, and with a detached thread nobody could collect it.
        try {
            a();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("[DispatcherHelper] A background action failed: ") + e.what());
        }
    }).detach();
}

DispatcherHelper* DispatcherHelper::CreateInstance() {
    if (DispatcherHelper* d = _instance.get()) return d;
    engine::World& world = engine::World::current();
    if (auto* found = world.findObjectOfType<DispatcherHelper>()) return found;
    engine::GameObject* g = world.createObject("DispatcherHelper");
    world.dontDestroyOnLoad(*g);
    return g->addComponent<DispatcherHelper>();
}

void DispatcherHelper::Awake() {
    // The first instance to wake keeps the role; Update on any other one does nothing, so the
    // queue is drained once per frame.
    if (!_instance) _instance = this;
}

void DispatcherHelper::Update() {
    if (_instance.get() == this) drain();
}

void DispatcherHelper::drain() {
    // Read without the lock: an action queued just after this check keeps the flag set and is
    // picked up by the next drain.
    if (!_queued.load()) return;
    std::vector<Action>& batch = actions();
    {
        std::lock_guard<std::mutex> guard(backlogLock());
        std::swap(backlog(), batch);
        _queued.store(false);
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        // One failing action must not drop the rest of the batch.
        try {
            batch[i]();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("[DispatcherHelper] A queued action failed: ") + e.what());
        }
    }
    // Empties the list but keeps its capacity, so the next swap hands callers an empty buffer that
    // is already allocated.
    batch.clear();
}

}  // namespace game
