#pragma once
// A short celebration when the player buys a shop item or unlocks a theme: the sparks under this
// object burst out from the place of the purchase and fade, and a sound plays. The object lies on
// a canvas above the shop and the screens; it is inactive (content makes it so) between celebrations.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/time/Routine.h"

namespace game {

class PurchaseCelebration : public engine::Component {
public:
    // Content fields.
    float distance = 170;        // how far the sparks fly, canvas units
    float duration = 0.6f;       // seconds from the burst to the last spark gone
    std::string sound = "success";

    // Celebrates at `place` (its centre) with the celebration of the running scene, if it has one.
    static void At(const engine::RectTransform& place);
    void Play(const engine::RectTransform& place);
    int plays() const { return plays_; }

    void visit(engine::Fields& f) override;

private:
    engine::Routine burst();
    int plays_ = 0;
};

}  // namespace game
