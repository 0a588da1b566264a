#pragma once
// What the trigger and collision listeners share: reaction lists run on accepted contact starts
// and ends, a grace period after creation (60 frames plus `activatingLatency`) during which no
// contact counts, and optional filters on the partner's tag and layer. The bindable operations
// (win, lose, objectives) raise the level events; content binds them to the reactions as
// "<Listener>.WinLevel", "<Listener>.LoseLevel", "<Listener>.CompleteObjective" [count],
// "<Listener>.FailObjective" [count] on the listener's own object.
#include <string>

#include "engine/content/ReactionList.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/BaseController.h"

namespace game {

class ContactListener : public BaseController {
public:
    // Frames of grace every listener has before `activatingLatency` is added.
    static constexpr float kGraceFrames = 60;

    engine::ReactionList onCollisionEnter;
    engine::ReactionList oCollisionExit;
    bool tagRestriction = false;
    std::string requiredTag;
    bool layerRestriction = false;
    int requiredLayer = 0;
    float activatingLatency = 0;
    float count = 0;

    void WinLevel();
    void LoseLevel();
    void CompleteObjective(int times);
    void FailObjective(int times);
    bool TagRestriction() const { return tagRestriction; }
    bool LayerRestriction() const { return layerRestriction; }

    // Whether a contact with `other` counts now (grace period, tag, layer).
    bool accepts(const engine::GameObject& other) const;

    void visit(engine::Fields& f) override;
    void Start() override;
    void Update() override { count += 1; }
};

}  // namespace game
