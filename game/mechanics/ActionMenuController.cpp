/*
 * Moves or scales a group of menu entries between their resting place and a place out of sight.
 * Start collects the child entries and puts them out of sight; Show and Hide then animate them,
 * each first killing what the other left running. Right and left menus change only local x, a top
 * menu only scale.
 */
#include "game/mechanics/ActionMenuController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/ReactionList.h"
#include "engine/scene/GameObject.h"

namespace game {

FD_COMPONENT(ActionMenuController);

namespace {
// For scenes whose buttons bring a menu in and out.
const bool menuOperations = [] {
    engine::ReactionList::define("ActionMenuController.Show", [](engine::GameObject& g, const engine::Json&) {
        if (ActionMenuController* m = g.getComponent<ActionMenuController>()) m->Show();
    });
    engine::ReactionList::define("ActionMenuController.Hide", [](engine::GameObject& g, const engine::Json&) {
        if (ActionMenuController* m = g.getComponent<ActionMenuController>()) m->Hide();
    });
    return true;
}();
}  // namespace

void ActionMenuController::visit(engine::Fields& f) {
    f("animationDuration", animationDuration);
    f.enumeration("menuPosition", menuPosition, {"right", "left", "top"});
}

void ActionMenuController::Start() {
    // Entries of a right menu wait at local x 300, those of a left menu at -300. A top menu does
    // not use this value, as it hides by scale 0.
    if (menuPosition == MenuPosition::right) outsidePositionX = 300;
    else if (menuPosition == MenuPosition::left) outsidePositionX = -300;
    menuItems.clear();
    for (ActionMenuItem* item : gameObject()->getComponentsInChildren<ActionMenuItem>(true))
        menuItems.emplace_back(item);
    if (menuItems.empty()) return;
    for (auto& ref : menuItems) {
        engine::Transform& t = ref->transform();
        // Show returns each entry to the initialPosition that the entry records in its own Start,
        // so that must be read before this move shifts it.
        if (slides()) engine::Tween::moveLocalX(t, outsidePositionX, 0);
        else t.setLocalScale(engine::Vec3(0));
    }
}

// Kills both directions, so no older tween goes on pulling an entry against the new one. Sequence
// and tweens may be null before the first call.
void ActionMenuController::stopRunning() {
    if (showMenuSequence) showMenuSequence->kill();
    for (auto& t : hideTweens_)
        if (t) t->kill();
    hideTweens_.clear();
}

void ActionMenuController::Show() {
    stopRunning();
    showMenuSequence = engine::Sequence::create();
    for (auto& ref : menuItems) {
        ActionMenuItem* item = ref.get();
        if (!item) continue;
        engine::Transform& t = item->transform();
        // An entry already in place takes no turn, so showing a shown menu keeps it still.
        if (slides() ? t.localPosition().x == item->initialPosition.x : t.localScale() == engine::Vec3(1)) continue;
        engine::Tween::Ptr move = slides() ? engine::Tween::moveLocalX(t, item->initialPosition.x, animationDuration)
                                           : engine::Tween::scale(t, 1.0f, animationDuration);
        // Appended tweens run one after another: three entries out of place at 0.3 seconds each
        // take 0.9 seconds, and skipped entries add no wait.
        showMenuSequence->append(move->setEase(engine::Ease::OutBack));
    }
}

void ActionMenuController::Hide() {
    if (menuItems.empty()) return;
    stopRunning();
    for (auto& ref : menuItems) {
        ActionMenuItem* item = ref.get();
        if (!item) continue;
        engine::Transform& t = item->transform();
        // Back to where the first frame put it: the same out-of-sight local x for every entry.
        engine::Tween::Ptr out = slides() ? engine::Tween::moveLocalX(t, outsidePositionX, animationDuration)->setEase(engine::Ease::InOutBack)
                                          : engine::Tween::scale(t, 0.0f, animationDuration)->setEase(engine::Ease::OutBack);
        // These tweens are not chained, so all entries leave within one animationDuration. They
        // are kept so that stopRunning can kill them.
        hideTweens_.push_back(out);
    }
}

}  // namespace game
