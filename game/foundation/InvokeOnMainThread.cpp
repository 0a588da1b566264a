/*
 * Queues actions with one argument each and runs them on the main thread from Update. Two static
 * lists run in parallel, so entry i of one belongs to entry i of the other, and both change only
 * under the lock. drain keeps that lock for its whole run, so another thread that calls Action
 * meanwhile waits until the queue is empty.
 */
#include "game/foundation/InvokeOnMainThread.h"

#include <exception>

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Log.h"
#include "engine/time/World.h"

namespace game {

FD_COMPONENT(InvokeOnMainThread);

std::recursive_mutex& InvokeOnMainThread::lock() {
    // Recursive because drain runs actions with the lock held, and an action may itself call
    // Action on the same thread; a plain mutex would deadlock there.
    static std::recursive_mutex m;
    return m;
}

std::vector<InvokeOnMainThread::ActionFn>& InvokeOnMainThread::actions() {
    static std::vector<ActionFn> list;
    return list;
}

std::vector<std::any>& InvokeOnMainThread::args() {
    static std::vector<std::any> list;
    return list;
}

InvokeOnMainThread* InvokeOnMainThread::CreateInstance() {
    if (InvokeOnMainThread* d = instance_.get()) return d;
    engine::World& world = engine::World::current();
    engine::GameObject* g = world.createObject("InvokeOnMainThread");
    world.dontDestroyOnLoad(*g);
    return g->addComponent<InvokeOnMainThread>();
}

void InvokeOnMainThread::Awake() {
    // Only the first instance to wake is remembered, and Update drains for that one alone.
    if (!instance_) instance_ = this;
}

void InvokeOnMainThread::Update() {
    if (instance_.get() == this) drain();
}

void InvokeOnMainThread::Action(ActionFn action, std::any arg) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Both pushes happen under one guard, so drain can't see an action without its argument.
    actions().push_back(std::move(action));
    args().push_back(std::move(arg));
}

void InvokeOnMainThread::drain() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto& a = actions();
    auto& v = args();
    // The list is checked afresh on each pass, so work queued by a running action is run in this
    // same drain, after what was already waiting.
    while (!a.empty()) {
        // Taken off the queue before it runs, so a failing action is not run again next frame.
        ActionFn action = std::move(a.front());
        // Moved into a local because the erase below destroys the front entry, and an action that
        // queues more work may reallocate the lists.
        std::any arg = std::move(v.front());
        a.erase(a.begin());
        v.erase(v.begin());
        try {
            action(std::move(arg));
        } catch (const std::exception& e) {
            engine::Log::error(std::string("[InvokeOnMainThread] A queued action failed: ") + e.what());
        }
    }
}

}  // namespace game
