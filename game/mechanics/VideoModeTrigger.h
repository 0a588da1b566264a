#pragma once
// Picks one of two reaction lists by the game state's video mode: at its first frame (onStart1
// when video mode is on, else onStart2) and every frame (onUpdate1 or onUpdate2).
#include "engine/content/ReactionList.h"
#include "engine/scene/Component.h"

namespace game {

class GameManager;

class VideoModeTrigger : public engine::Component {
public:
    engine::ReactionList onStart1, onStart2, onUpdate1, onUpdate2;
    engine::Ref<GameManager> gameManager;

    void visit(engine::Fields& f) override;
    void Start() override;
    void Update() override;

private:
    bool videoMode() const;
};

}  // namespace game
