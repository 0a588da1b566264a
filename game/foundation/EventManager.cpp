#include "game/foundation/EventManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Log.h"
#include "engine/time/World.h"

namespace game {

FD_COMPONENT(EventManager);

namespace {
// The listener lists of the raises under way, one per nesting level, kept with their capacity so
// that a raise copies pointers into an existing buffer instead of allocating a list. Outside the
// bus, so a listener that unloads the scene (and the bus) does not pull the list from under it.
struct RaiseBuffers {
    std::vector<std::unique_ptr<EventManager::Listeners>> levels;
    size_t depth = 0;
};
RaiseBuffers& raiseBuffers() {
    static RaiseBuffers buffers;
    return buffers;
}
}  // namespace

engine::Ref<EventManager> EventManager::eventManager;

EventManager* EventManager::instance() {
    if (EventManager* bus = eventManager.get()) return bus;
    EventManager* found = engine::World::exists() ? engine::World::current().findObjectOfType<EventManager>() : nullptr;
    if (!found) {
        engine::Log::error("There needs to be one active EventManger script on a GameObject in your scene.");
        return nullptr;
    }
    eventManager = found;
    found->Init();
    return found;
}

bool EventManager::exists() {
    return eventManager.get() || (engine::World::exists() && engine::World::current().findObjectOfType<EventManager>());
}

void EventManager::StartListening(std::string_view eventName, EventListener listener) {
    EventManager* bus = instance();
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it == bus->eventDictionary.end()) it = bus->eventDictionary.emplace(std::string(eventName), Listeners{}).first;
    it->second.push_back(std::make_shared<const EventListener>(std::move(listener)));
}

void EventManager::StopListening(std::string_view eventName, const EventListener& listener) {
    // During a scene's tear-down the bus may already be gone; there is nothing to remove then.
    EventManager* bus = eventManager.get();
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it == bus->eventDictionary.end()) return;
    auto& list = it->second;
    for (size_t i = list.size(); i-- > 0;)
        if (*list[i] == listener) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void EventManager::TriggerEvent(std::string_view eventName, EventParam& eventParam) {
    EventManager* bus = instance();
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it == bus->eventDictionary.end() || it->second.empty()) return;
    // The listeners of this moment: subscriptions changed during the raise count from the next one.
    RaiseBuffers& buffers = raiseBuffers();
    if (buffers.depth == buffers.levels.size()) buffers.levels.push_back(std::make_unique<Listeners>());
    Listeners& listeners = *buffers.levels[buffers.depth];
    listeners.assign(it->second.begin(), it->second.end());
    ++buffers.depth;
    struct Done {
        RaiseBuffers& b;
        Listeners& l;
        ~Done() {
            l.clear();
            --b.depth;
        }
    } done{buffers, listeners};
    for (const auto& listener : listeners) (*listener)(eventParam);
}

}  // namespace game
