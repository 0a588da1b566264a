#pragma once
// A side action menu: a group of entries that slides in from the right or left edge, or grows in
// at the top (Show), and slides or shrinks away again (Hide). Entries come in one after another;
// they leave all together. It keeps no shown flag: both animate from wherever the entries are, and
// the newest call wins (a Show stops a running Hide and the other way round), so a hide and a show
// in the same frame leave the entries in, never stuck half way or out. An entry already in place
// takes no turn in a show.
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/core/IActionMenu.h"
#include "game/mechanics/ActionMenuItem.h"

namespace game {

enum class MenuPosition : int32_t { right = 0, left = 1, top = 2 };

class ActionMenuController : public IActionMenu {
public:
    float animationDuration = 0.3f;  // one entry's move or scale
    MenuPosition menuPosition = MenuPosition::right;
    engine::Sequence::Ptr showMenuSequence;
    engine::Sequence::Ptr hideMenuSequence;
    std::vector<engine::Ref<ActionMenuItem>> menuItems;
    engine::Vec3 initialPosition{0}, finalPosition{0};
    float outsidePositionX = -150;  // local x of an entry out of sight

    void Show() override;
    void Hide() override;

    void visit(engine::Fields& f) override;
    void Start() override;

private:
    bool slides() const { return menuPosition != MenuPosition::top; }
    void stopRunning();
    std::vector<engine::Tween::Ptr> hideTweens_;
};

}  // namespace game
