#pragma once
// The event bus of the running scene: listeners subscribe to a name while they are enabled, and a
// raise calls every listener subscribed at that moment, in subscription order, before it returns.
// The bus is an ordinary component of the main scene, found on first use.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/foundation/EventListener.h"
#include "game/foundation/EventParam.h"

namespace game {

class EventManager : public engine::Component {
public:
    // Shared, so a raise takes the list of its moment by copying pointers only.
    using Listeners = std::vector<std::shared_ptr<const EventListener>>;
    // Name (exact, case-sensitive) -> listeners in subscription order. Entries stay once made.
    std::map<std::string, Listeners, std::less<>> eventDictionary;

    static void StartListening(std::string_view eventName, EventListener listener);
    static void StopListening(std::string_view eventName, const EventListener& listener);
    static void TriggerEvent(std::string_view eventName, EventParam& eventParam);
    static void TriggerEvent(std::string_view eventName, EventParam&& eventParam) { TriggerEvent(eventName, eventParam); }

    // Short forms for an owner's member handler.
    template <class O, class T>
    static void StartListening(std::string_view eventName, O* owner, void (T::*handler)(EventParam&)) {
        StartListening(eventName, EventListener(owner, handler));
    }
    template <class O, class T>
    static void StopListening(std::string_view eventName, O* owner, void (T::*handler)(EventParam&)) {
        StopListening(eventName, EventListener(owner, handler));
    }

    // The bus of the running scene, or none (after logging the error) when the scene has none.
    static EventManager* instance();
    // Whether the running scene has a bus, without the error line instance() writes when not.
    static bool exists();
    void Init() {}

private:
    static engine::Ref<EventManager> eventManager;
};

}  // namespace game
