#pragma once
// The event bus of the running scene: listeners subscribe to a name while they are enabled, and a
// raise calls every listener subscribed at that moment, in subscription order, before it returns.
// The bus is an ordinary component of the main scene, found on first use.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/EventListener.h"
#include "game/core/EventParam.h"

namespace game {

class EventManager : public engine::Component {
public:
    // Name (exact, case-sensitive) -> listeners in subscription order. Entries stay once made.
    std::map<std::string, std::vector<EventListener>> eventDictionary;

    static void StartListening(const std::string& eventName, EventListener listener);
    static void StopListening(const std::string& eventName, const EventListener& listener);
    static void TriggerEvent(const std::string& eventName, EventParam& eventParam);
    static void TriggerEvent(const std::string& eventName, EventParam&& eventParam) { TriggerEvent(eventName, eventParam); }

    // Short forms for an owner's member handler.
    template <class O, class T>
    static void StartListening(const std::string& eventName, O* owner, void (T::*handler)(EventParam&)) {
        StartListening(eventName, EventListener(owner, handler));
    }
    template <class O, class T>
    static void StopListening(const std::string& eventName, O* owner, void (T::*handler)(EventParam&)) {
        StopListening(eventName, EventListener(owner, handler));
    }

    // The bus of the running scene, or none (after logging the error) when the scene has none.
    static EventManager* instance();
    void Init() {}

private:
    static engine::Ref<EventManager> eventManager;
};

}  // namespace game
