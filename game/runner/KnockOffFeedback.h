#pragma once
// What the player sees and hears when an obstacle knocks pieces off the stack: a "−N" text over
// the spot where they left (the pieces of one hit, coming a few physics steps apart, add up to one
// text), a short red flash of the screen, and the sound "knock_off".
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/EventParam.h"

namespace game {

class KnockOffFeedback : public engine::Component {
public:
    // Holds a Localize (term "knocked_off") and a LocalizeParams for COUNT.
    engine::Ref<engine::Text> txtKnockedOff;
    engine::Ref<engine::Image> flash;
    std::string soundId = "knock_off";
    // Pieces knocked off within this time of the one before count into the same text.
    float gatherSeconds = 0.35f;
    float shownSeconds = 0.8f;
    float riseBy = 90;         // reference px the text rises while it fades
    float flashAlpha = 0.35f;
    float flashSeconds = 0.25f;

    int count() const { return count_; }

    void onKnockedOff(EventParam& param);

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine showText(engine::Vec3 at);
    engine::Routine fadeFlash();
    engine::RoutineHandle textRoutine_, flashRoutine_;
    int count_ = 0;
    double lastAt_ = -1e9;
};

}  // namespace game
