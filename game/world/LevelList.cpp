/*
 * Fills a popup with one button for each entry of a controller's level list and marks the buttons
 * by progress. They are built in Start, which ends by marking them; OnShowing marks them again, so
 * an opening shows the progress of that moment. Both go through markProgress, which relies on
 * buttons_ keeping list order: a button's place there is compared with the last completed and the
 * current level. A click starts the level and hides the popup.
 */
#include "game/world/LevelList.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/time/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"

namespace game {

FD_COMPONENT(LevelList);

void LevelList::visit(engine::Fields& f) {
    Popup::visit(f);
    f("gameController", gameController);
    f("buttonTemplate", buttonTemplate);
    f("buttonContainer", buttonContainer);
    f("finishedColor", finishedColor);
    f("currentColor", currentColor);
}

void LevelList::Start() {
    const GameController* controller = gameController.get();
    if (!controller)
        if (GameManager* gm = GameManager::InstanceIfExists()) controller = gm->gameController.get();
    engine::Button* templ = buttonTemplate.get();
    engine::GameObject* container = buttonContainer ? buttonContainer.get() : animContainer ? animContainer->gameObject() : gameObject();
    if (!controller || !templ) return;
    const auto& levels = controller->levels;
    engine::Ref<LevelList> self(this);
    // Read from the template before any tinting, so markProgress can give an unfinished level its
    // plain colour back.
    if (const engine::Image* image = templ->gameObject()->getComponent<engine::Image>()) levelColor_ = image->color;
    for (size_t i = 0; i < levels.size(); ++i) {
        // A level listed twice starts at its first place in the list.
        size_t first = i;
        // For a list A, B, A the third button is labelled 3 but gets index 0, the first place of
        // A.
        for (size_t j = 0; j < i; ++j)
            if (levels[j].get() == levels[i].get()) {
                first = j;
                break;
            }
        engine::GameObject* copy = engine::World::current().instantiate(*templ->gameObject(), container);
        copy->name = "Level" + std::to_string(i + 1);
        copy->setActive(true);
        if (engine::Text* text = copy->getComponentInChildren<engine::Text>()) text->text = std::to_string(i + 1);
        const int index = static_cast<int>(first);
        copy->getComponent<engine::Button>()->onClick.addListener([self, index] {
            if (LevelList* list = self.get()) list->startLevel(index);
        });
        buttons_.emplace_back(copy->getComponent<engine::Button>());
    }
    markProgress();
}

void LevelList::OnShowing(const std::optional<PopupData>& inData) {
    Popup::OnShowing(inData);
    markProgress();
}

void LevelList::markProgress() {
    const GameManager* gm = GameManager::InstanceIfExists();
    const GameController* controller = gameController.get();
    if (!controller && gm) controller = gm->gameController.get();
    const int finished = gm ? gm->LastCompletedLevel : -1;
    const int current = controller ? controller->currentLevel : -1;
    // Without a manager finished stays at -1, below every index, so nothing is marked done.
    for (size_t i = 0; i < buttons_.size(); ++i) {
        engine::Button* b = buttons_[i].get();
        if (!b) continue;
        const int level = static_cast<int>(i);
        const bool done = level <= finished, playing = level == current;
        // The level being played wins over finished for the colour, but the two marks are
        // independent: with finished 2 and current 1, button 1 gets currentColor and shows both
        // its "Done" and its "Current" child.
        if (engine::Image* image = b->gameObject()->getComponent<engine::Image>())
            image->color = playing ? currentColor : done ? finishedColor : levelColor_;
        if (engine::GameObject* mark = b->gameObject()->find("Done")) mark->setActive(done);
        if (engine::GameObject* ring = b->gameObject()->find("Current")) ring->setActive(playing);
    }
}

void LevelList::startLevel(int index) {
    if (GameManager* gm = GameManager::Instance()) gm->StartLevel(index);
    // The chosen level is behind the popup: close it so the player sees the level.
    Hide(false);
}

}  // namespace game
