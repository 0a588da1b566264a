#pragma once
// Builds the single-step tutorials by name and keeps which ones the player has seen, in the save
// document as "tutorial_manager". The gameplay tutorial is shown over a new player's first level
// when play begins (the home screen's "TAPPED", not while the home screen and its popups are up)
// and never again once its flag is saved.
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/foundation/EventParam.h"
#include "game/foundation/ISaveable.h"
#include "game/foundation/SingletonComponent.h"
#include "game/ui/tutorial/TutorialModel.h"

namespace game {

class TutorialManager : public SingletonComponent<TutorialManager>, public ISaveable {
public:
    // Content: the element the gameplay tutorial points at (the steering area of the HUD).
    engine::Ref<engine::GameObject> gameplayTarget;

    bool gameplayCompleted = false;
    bool letterHintCompleted = false;
    bool shuffleHintCompleted = false;
    bool tileHintCompleted = false;
    bool extraWordsCompleted = false;

    // The step of the named tutorial, its flag set; an unknown name gives the bare step, no flag.
    TutorialModel MakeSingleTutorial(engine::GameObject* target, TutorialModel::TutorialName name);
    // MakeSingleTutorial, then the popup "tutorial" with that one step; `closed` runs when it closes.
    void PlaySingleTutorial(engine::GameObject* target, TutorialModel::TutorialName name, std::function<void()> closed = {});

    std::string SaveId() const override { return "tutorial_manager"; }
    engine::Json Save() override;
    bool LoadSave();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool gameplayShowing_ = false;
    bool gameplayDue_ = false;  // a level has started and the player has not seen the tutorial
    engine::Vec2 pointerAtShow_{};  // where the finger was when the gameplay tutorial opened
    void onLevelStarted(EventParam& param);
    void onTapped(EventParam& param);
    void onReachedFinish(EventParam& param);
    void showGameplayTutorial();
    void hideGameplayTutorial();
};

}  // namespace game
