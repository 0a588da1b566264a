#pragma once
// Builds the single-step tutorials by name and keeps which ones the player has seen, in the save
// document as "tutorial_manager". The gameplay tutorial is shown over a new player's first level
// (when the game screen first opens) and never again once its flag is saved.
#include <string>

#include "engine/scene/GameObject.h"
#include "game/core/SingletonComponent.h"
#include "game/persistence/ISaveable.h"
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

    std::string SaveId() const override { return "tutorial_manager"; }
    engine::Json Save() override;
    bool LoadSave();

    void visit(engine::Fields& f) override;
    void Awake() override;
};

}  // namespace game
