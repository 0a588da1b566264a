/*
 * Keeps one process-wide table of component entries, found by name when content is read and by
 * exact runtime type when a component is copied or asked for its name.
 */
#include "engine/content/ComponentRegistry.h"

#include <map>
#include <unordered_map>

namespace engine {
namespace {
struct Tables {
    std::map<std::string, ComponentRegistry::Entry> byName;
    std::unordered_map<std::type_index, const ComponentRegistry::Entry*> byType;
};
// Built on first use, so registrations that run during static initialisation find it ready
// whatever their order.
Tables& tables() {
    static Tables t;
    return t;
}
}  // namespace

void ComponentRegistry::addEntry(std::type_index type, Entry entry) {
    auto& t = tables();
    std::string name = entry.name;
    auto [it, inserted] = t.byName.insert_or_assign(name, std::move(entry));
    // std::map does not move its nodes, so this pointer stays good through later insertions.
    t.byType[type] = &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::find(const std::string& name) {
    auto& t = tables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::find(const Component& c) {
    auto& t = tables();
    auto it = t.byType.find(typeid(c));
    return it == t.byType.end() ? nullptr : it->second;
}

const std::string& ComponentRegistry::nameOf(const Component& c) {
    static const std::string none;
    const Entry* e = find(c);
    return e ? e->name : none;
}

const std::string& Component::typeName() const { return ComponentRegistry::nameOf(*this); }

}  // namespace engine
