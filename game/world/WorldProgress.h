#pragma once
// The row of level nodes for the group (world) that holds the current level: finished levels in
// one look, the next level in another with its "next" animation, and the group's last node with
// its "boss" animation when the next level starts a new group. Rebuilt from nothing whenever it is
// drawn: shortly after it is switched on, at every level start and after a rewarded-ad award.
#include <string>

#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "game/foundation/EventParam.h"
#include "game/world/WorldLevelNode.h"

namespace game {

class GameController;

class WorldProgress : public engine::Component {
public:
    // How node i of the group looks while level index `currentLevel` is the current one.
    struct NodeLook {
        bool finished = false;
        bool next = false;  // the next level, inside this group
        bool boss = false;  // the group's last node, when the next level starts a new group
        bool operator==(const NodeLook&) const = default;
    };
    static NodeLook LookOf(int i, int currentLevel, int groupSize);

    // Content fields.
    engine::Ref<GameController> gameController;
    int groupSize = 5;
    engine::Ref<WorldLevelNode> levelNodeTemplate;
    engine::SpritePtr defaultIcon;
    engine::SpritePtr finishedLevelIcon;  // none: a finished node keeps its picture
    engine::SpritePtr nextLevelIcon;
    engine::Color finishedColor = engine::Color(0, 1, 0, 1);
    engine::Color nextColor = engine::Color(1, 0.92f, 0.016f, 1);
    bool separateLastNode = false;
    float separatedNodePositionOffset = 0;
    engine::SpritePtr separatedNodeSpriteOverride;
    engine::Color separatedNodeColorOverride = engine::Color::white();

    // The grid layout on this object, taken when enabled.
    engine::Ref<engine::GridLayoutGroup> grid;

    void DrawNodes();
    void DestroyAllChildren();

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAwarded(EventParam& param);
    void onLevelStarted(EventParam& param);
    void setGrid(bool on);
    engine::Routine drawAfter(float seconds);
    engine::Routine SeparateLastNode();
    engine::RoutineHandle separating_;
};

}  // namespace game
