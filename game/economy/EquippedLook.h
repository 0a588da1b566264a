#pragma once
// Dresses every new level in the player's equipped shop items: when a level starts, each slot
// takes the equipped item of its category and puts the item's material on the level's objects
// of the slot's names, and on the pattern of the slot's pattern key (the stack's fabric look).
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/EventParam.h"

namespace game {

class EquippedLook : public engine::Component {
public:
    struct Slot {
        std::string categoryId;
        // Objects of the level (by name, anywhere under the level) whose renderers take the material.
        std::vector<std::string> objectNames;
        // When set, the material replaces this pattern key's material on every dress model.
        std::string patternName;
        void visit(engine::Fields& f);
    };

    engine::Ref<engine::GameObject> levelContainer;  // unset: the game controller's level container
    std::vector<Slot> slots;

    // Puts the equipped items on every level under the container.
    void Apply();

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void onLevelStarted(EventParam& param);
    void applySlot(const Slot& slot, engine::GameObject& level);
};

}  // namespace game
