#pragma once
// A popup with one numbered button per level of the level list; a button starts its level. The
// buttons are made once, when the popup first starts, and show at every opening which levels are
// finished (their "Done" child, finishedColor) and which one is being played (their "Current"
// child, currentColor). Replaying an earlier level changes no progress (GameManager::LevelCompleted
// only counts the next level in order).
#include <vector>

#include "engine/math/Math.h"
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
    engine::Color finishedColor{0.30f, 0.85f, 0.39f, 1};
    engine::Color currentColor{1, 0.82f, 0.4f, 1};

    void visit(engine::Fields& f) override;
    void Start() override;
    void OnShowing(const std::optional<PopupData>& inData) override;

private:
    void startLevel(int index);
    void markProgress();
    std::vector<engine::Ref<engine::Button>> buttons_;
    engine::Color levelColor_ = engine::Color::white();  // the template's own colour
};

}  // namespace game
