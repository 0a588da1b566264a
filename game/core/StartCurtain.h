#pragma once
// The splash's look laid over the main scene from its first frame until its first level is in
// place and has been seen through its own camera for a frame: the player goes from the splash
// straight to the level, never through an empty sky under a HUD without its labels. It takes no
// touches (nothing under it waits for it) and goes away for good once the level shows.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class StartCurtain : public engine::Component {
public:
    // Receives the app's product name, as on the splash.
    engine::Ref<engine::Text> txtApp;
    // Where the level instances are built.
    engine::Ref<engine::GameObject> levelContainer;

    void visit(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

private:
    bool levelSeen_ = false;
};

}  // namespace game
