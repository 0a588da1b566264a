/*
 * Carries the shop's equipped materials over to the levels in the scene. A level-start event leads
 * to Apply, which takes each child of the level container as a level and runs the slots over it;
 * applySlot looks up the equipped item and writes its material to named objects and to dress
 * patterns. Nothing is remembered between runs, so each one reads the shop's current state.
 */
#include "game/economy/EquippedLook.h"

#include <algorithm>
#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/economy/ShopManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/foundation/Logger.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/DressController.h"

namespace game {

FD_COMPONENT(EquippedLook);

void EquippedLook::Slot::visit(engine::Fields& f) {
    f("categoryId", categoryId);
    f("objectNames", objectNames);
    f("patternName", patternName);
}

void EquippedLook::visit(engine::Fields& f) {
    f("levelContainer", levelContainer);
    f("slots", slots);
}

void EquippedLook::OnEnable() {
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &EquippedLook::onLevelStarted);
}

void EquippedLook::OnDisable() {
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &EquippedLook::onLevelStarted);
}

void EquippedLook::onLevelStarted(EventParam&) { Apply(); }

void EquippedLook::Apply() {
    engine::GameObject* container = levelContainer.get();
    if (!container) {
        // Unset in content: the game's own level container.
        GameManager* game = GameManager::InstanceIfExists();
        GameController* controller = game ? game->gameController.get() : nullptr;
        container = controller ? controller->levelContainer.get() : nullptr;
    }
    if (!container) return;
    for (int i = 0; i < container->childCount(); ++i) {
        engine::GameObject* level = container->child(i);
        if (!level) continue;
        // Slots run in list order, so when two of them reach the same object the later material
        // stays.
        for (const Slot& slot : slots) applySlot(slot, *level);
    }
}

namespace {
// Tests the root as well as its descendants, and goes on below a match, so nested objects with
// listed names are all visited. Names must match exactly.
void forEachNamed(engine::GameObject& root, const std::vector<std::string>& names, const std::function<void(engine::GameObject&)>& fn) {
    if (std::find(names.begin(), names.end(), root.name) != names.end()) fn(root);
    for (int i = 0; i < root.childCount(); ++i)
        if (engine::GameObject* c = root.child(i)) forEachNamed(*c, names, fn);
}
}  // namespace

void EquippedLook::applySlot(const Slot& slot, engine::GameObject& level) {
    ShopManager* shop = ShopManager::InstanceIfExists();
    if (!shop) return;
    const int category = shop->CategoryIndexOf(slot.categoryId);
    if (category < 0) {
        Logger::LogWarning("EquippedLook", "No shop category \"" + slot.categoryId + "\"");
        return;
    }
    ShopItemModel* item = shop->GetEquippedItem(category);
    // With nothing equipped, or an item without a material, the level keeps its own look, patterns
    // included.
    if (!item || !item->material) return;
    const std::shared_ptr<engine::Material> material = item->material;

    forEachNamed(level, slot.objectNames, [&](engine::GameObject& g) {
        for (engine::Renderer* r : g.getComponents<engine::Renderer>()) r->setSharedMaterial(material);
    });

    if (slot.patternName.empty()) return;
    for (DressController* dress : level.getComponentsInChildren<DressController>(true)) {
        bool changed = false;
        // Names and materials are parallel lists, so the loop ends with the shorter one. It does
        // not stop at the first match: a key listed twice has both materials replaced.
        for (size_t k = 0; k < dress->patternNames.size() && k < dress->patternMats.size(); ++k) {
            if (dress->patternNames[k] != slot.patternName) continue;
            dress->patternMats[k] = material;
            changed = true;
        }
        if (!changed) continue;
        // Called after the whole list has been updated, and only for a dress where something
        // changed.
        dress->getPatterns();
        // Pieces already wearing the pattern show the new look at once rather than blending in.
        CollectibleBehaviour* piece = dress->collectibleBehaviour.get();
        // A piece wearing another pattern keeps the materials it has; only its dress's pattern
        // list was changed.
        if (!piece || piece->patternName != slot.patternName) continue;
        if (auto* fabric = dress->fabricMesh.get()) fabric->setSharedMaterial(material);
        if (auto* model = dress->dressMesh.get()) model->setSharedMaterial(material);
    }
}

}  // namespace game
