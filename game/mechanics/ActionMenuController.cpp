#include "game/mechanics/ActionMenuController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"

namespace game {

FD_COMPONENT(ActionMenuController);

void ActionMenuController::visit(engine::Fields& f) {
    f("animationDuration", animationDuration);
    f.enumeration("menuPosition", menuPosition, {"right", "left", "top"});
}

void ActionMenuController::Start() {
    if (menuPosition == MenuPosition::right) outsidePositionX = 300;
    else if (menuPosition == MenuPosition::left) outsidePositionX = -300;
    menuItems.clear();
    for (ActionMenuItem* item : gameObject()->getComponentsInChildren<ActionMenuItem>(true))
        menuItems.emplace_back(item);
    if (menuItems.empty()) return;
    for (auto& ref : menuItems) {
        engine::Transform& t = ref->transform();
        if (slides()) engine::Tween::moveLocalX(t, outsidePositionX, 0);
        else t.setLocalScale(engine::Vec3(0));
    }
}

void ActionMenuController::Show() {
    showMenuSequence = engine::Sequence::create();
    for (auto& ref : menuItems) {
        ActionMenuItem* item = ref.get();
        if (!item) continue;
        engine::Transform& t = item->transform();
        engine::Tween::Ptr move = slides() ? engine::Tween::moveLocalX(t, item->initialPosition.x, animationDuration)
                                           : engine::Tween::scale(t, 1.0f, animationDuration);
        showMenuSequence->append(move->setEase(engine::Ease::OutBack));
    }
}

void ActionMenuController::Hide() {
    if (menuItems.empty()) return;
    for (auto& ref : menuItems) {
        ActionMenuItem* item = ref.get();
        if (!item) continue;
        engine::Transform& t = item->transform();
        // Back to where the first frame put it: the same out-of-sight local x for every entry.
        if (slides()) engine::Tween::moveLocalX(t, outsidePositionX, animationDuration)->setEase(engine::Ease::InOutBack);
        else engine::Tween::scale(t, 0.0f, animationDuration)->setEase(engine::Ease::OutBack);
    }
}

}  // namespace game
