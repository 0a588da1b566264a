#pragma once
// A text spawned by an "ACTION_FEEDBACK" event: a copy of the template under `textParent`,
// showing the event's string. The copies stay.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/EventParam.h"

namespace game {

class ActionFeedbackText : public engine::Component {
public:
    engine::Ref<engine::RectTransform> textParent;
    engine::Ref<engine::Text> textTemplate;

    void OnActionFeedback(EventParam& param);
    void ShowText(const std::string& str);

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
