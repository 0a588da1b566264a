#pragma once
// A sliding panel with a text (the level's success and fail banners): shown by sliding up by
// `offsetY` from where it was created, hidden by sliding back.
#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class Feedback : public engine::Component {
public:
    float animationDuration = 0.3f;
    float offsetY = 150;
    engine::Ref<engine::Text> txtFeedback;
    engine::Vec3 initialPosition{0, 0, 0};

    void Show();
    void Hide(std::function<void()> callback = {});
    void setText(const std::string& text);
    void Highlight();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
};

}  // namespace game
