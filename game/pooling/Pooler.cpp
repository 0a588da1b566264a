/*
 * Builds rings of copies at start and hands them out in rotation. visit() checks the entries as
 * they are read, Start() turns them into rings keyed by type, and GetItemFromPool() turns a ring
 * by one place. Start() must have run before a request can find a ring. No copies are made after
 * that, so a ring shrinks when its copies are destroyed.
 */
#include "game/pooling/Pooler.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/time/World.h"

namespace game {

FD_COMPONENT(Pooler);

engine::Ref<Pooler> Pooler::Instance;

void Pooler::item::visit(engine::Fields& f) {
    f("type", type);
    f("itemTemplate", itemTemplate);
    f("size", size);
}

void Pooler::visit(engine::Fields& f) {
    f("items", items);
    if (f.mode() != engine::Fields::Mode::Read) return;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string field = "items[" + std::to_string(i) + "]";
        if (items[i].size < 0) {
            f.context().report(field + ".size", "a pool cannot hold " + std::to_string(items[i].size) + " copies; it stays empty");
            items[i].size = 0;
        }
        // Every copy is built at start: a size past this would stall or exhaust the memory.
        if (items[i].size > item::kMaxSize)
            f.context().fail(field + ".size", "must be at most " + std::to_string(item::kMaxSize) + ", not " + std::to_string(items[i].size));
        // Compares with the earlier entries, so the later one of a pair is reported; Start() then
        // keeps the first by its count() test.
        for (size_t k = 0; k < i; ++k)
            if (items[k].type == items[i].type)
                f.context().report(field + ".type", "the type \"" + items[i].type + "\" is already pooled; the later entry is skipped");
    }
}

void Pooler::Awake() { Instance = this; }

void Pooler::Start() {
    engine::World& world = engine::World::current();
    for (const item& entry : items) {
        if (itemDictionary.count(entry.type)) continue;
        // Made before the template test, so a type without a template still gets a ring, an empty
        // one: requests give null and the size is 0.
        std::deque<engine::Ref<engine::GameObject>>& ring = itemDictionary[entry.type];
        engine::GameObject* original = entry.itemTemplate.get();
        if (!original) {
            if (entry.size > 0) engine::Log::error("[Pooler] " + gameObject()->name + ": the type \"" + entry.type + "\" has no template");
            continue;
        }
        for (int i = 0; i < entry.size; ++i) {
            engine::GameObject* copy = world.instantiate(*original, gameObject());
            copy->setActive(false);
            ring.emplace_back(copy);
        }
    }
}

engine::GameObject* Pooler::GetItemFromPool(const std::string& type) {
    auto it = itemDictionary.find(type);
    if (it == itemDictionary.end()) return nullptr;
    std::deque<engine::Ref<engine::GameObject>>& ring = it->second;
    // Copies destroyed by their users leave the ring.
    while (!ring.empty() && (!ring.front() || ring.front()->destroyPending())) ring.pop_front();
    if (ring.empty()) return nullptr;
    engine::Ref<engine::GameObject> front = ring.front();
    ring.pop_front();
    front->setActive(true);
    // With copies A, B and C, four requests give A, B, C and A again.
    ring.push_back(front);
    poolItem = front;
    return front.get();
}

// Counts ring entries, including destroyed copies that have not yet reached the front, where
// GetItemFromPool() drops them.
int Pooler::GetItemSizeFromPool(const std::string& type) const {
    auto it = itemDictionary.find(type);
    return it == itemDictionary.end() ? 0 : static_cast<int>(it->second.size());
}

void Pooler::ReAttach() {
    for (auto& [type, ring] : itemDictionary) {
        // Fixed before the loop, which pushes live copies back on the same ring: n turns visit
        // each entry once and keep the order.
        const size_t n = ring.size();
        for (size_t i = 0; i < n; ++i) {
            engine::Ref<engine::GameObject> copy = ring.front();
            ring.pop_front();
            engine::GameObject* g = copy.get();
            if (!g) continue;
            g->setActive(false);
            g->setParent(gameObject(), false);
            g->transform().setLocalScale(engine::Vec3(1));
            g->transform().setLocalPosition(engine::Vec3(0));
            g->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
            ring.push_back(copy);
        }
    }
}

}  // namespace game
