#pragma once
// A popup with one numbered button per level of the level list; a button starts its level. The
// buttons are made once, when the popup first starts. Replaying an earlier level changes no
// progress (GameManager::LevelCompleted only counts the next level in order).
#include "engine/ui/Button.h"
#include "game/ui/popups/Popup.h"

namespace game {

class GameController;

class LevelList : public Popup {
public:
    // Content fields.
    engine::Ref<GameController> gameController;  // unset: the game's controller
    engine::Ref<engine::Button> buttonTemplate;   // a button with a text among its children
    engine::Ref<engine::GameObject> buttonContainer;  // where the buttons go; unset: the animated panel

    void visit(engine::Fields& f) override;
    void Start() override;

private:
    void startLevel(int index);
};

}  // namespace game
