#pragma once
// A floating counter: "+0", "+10", ... counting up behind a plus sign while the text rises into
// place and fades in, then rises on and fades out. Turns to face the main camera every frame. In a
// development run (--dev) releasing E plays it once.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class NumTxtSystem : public engine::Component {
public:
    engine::Ref<engine::Text> txt;
    engine::Ref<engine::RectTransform> txtPos;
    engine::Vec3 startPos{0, -1, 0};
    engine::Color txtColor = engine::Color::white();
    int counter = 0;

    void TxtNumAnimation(float animationTime, int increaseAmount);
    void TxtNumAnimation(float animationTime, int increaseAmount, engine::Color color);
    engine::Routine IncreaseNumber(float animationTime, int increaseAmount);
    engine::Routine ActiveAnimation(float animationTime);

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    void fadeTo(float alpha, float duration);
};

}  // namespace game
