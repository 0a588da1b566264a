#pragma once
// One subscription on the event bus: a callback plus the identity that StopListening matches.
// The identity is the owner together with its handler, so a disabled owner removes exactly what it
// added by building the same listener again.
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "game/foundation/EventParam.h"

namespace game {

using EventCallback = std::function<void(EventParam&)>;

class EventListener {
public:
    // owner->handler(param); equal to every other listener built from the same owner and handler.
    template <class O, class T>
    EventListener(O* owner, void (T::*handler)(EventParam&))
        : owner_(static_cast<const void*>(owner)), key_(handlerKey(handler)),
          callback_(bind(owner, handler)) {
        static_assert(std::is_base_of_v<T, O>, "the handler must belong to the owner's class");
    }

    // A callback identified by its owner and a key chosen by the caller.
    EventListener(const void* owner, std::string key, EventCallback callback)
        : owner_(owner), key_("key:" + std::move(key)), callback_(std::move(callback)) {}

    bool operator==(const EventListener& other) const { return owner_ == other.owner_ && key_ == other.key_; }
    void operator()(EventParam& param) const { callback_(param); }
    const void* owner() const { return owner_; }

private:
    template <class O, class T>
    static EventCallback bind(O* owner, void (T::*handler)(EventParam&)) {
        if constexpr (std::is_base_of_v<engine::Object, O>) {
            // A scene owner destroyed without unsubscribing is skipped, never called.
            return [ref = engine::Ref<O>(owner), handler](EventParam& p) {
                if (O* o = ref.get()) (o->*handler)(p);
            };
        } else {
            return [owner, handler](EventParam& p) { (owner->*handler)(p); };
        }
    }

    template <class H>
    static std::string handlerKey(H handler) {
        // Same member pointer, same bytes: enough to tell one handler of a class from another.
        std::string key = std::string("member:") + typeid(H).name() + ":";
        unsigned char bytes[sizeof(H)];
        std::memcpy(bytes, &handler, sizeof(H));
        key.append(reinterpret_cast<const char*>(bytes), sizeof(H));
        return key;
    }

    const void* owner_;
    std::string key_;
    EventCallback callback_;
};

}  // namespace game
