#pragma once
// Component types by name, so content can create them and copies can re-create them.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> make;
        uint8_t callbacks = 0;
    };

    template <class T> static void add(const std::string& name) {
        addEntry(typeid(T), Entry{name, [] { return std::unique_ptr<Component>(new T()); }, Component::detectCallbacks<T>()});
    }
    static const Entry* find(const std::string& name);
    static const Entry* find(const Component& c);
    static const std::string& nameOf(const Component& c);

private:
    static void addEntry(std::type_index type, Entry entry);
};

// Registers a component type under its class name at program start:
//   FD_COMPONENT(GameManager)
#define FD_COMPONENT(Type) \
    static const bool fd_registered_##Type = [] { ::engine::ComponentRegistry::add<Type>(#Type); return true; }()
#define FD_COMPONENT_NAMED(Type, Name) \
    static const bool fd_registered_##Type = [] { ::engine::ComponentRegistry::add<Type>(Name); return true; }()

}  // namespace engine
