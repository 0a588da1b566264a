/*
 * Listens for the feedback event between OnEnable() and OnDisable() and passes its string to
 * ShowText(), which clones the template at the parent's world position and rotation.
 */
#include "game/runner/ActionFeedbackText.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/time/World.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"

namespace game {

FD_COMPONENT(ActionFeedbackText);

void ActionFeedbackText::visit(engine::Fields& f) {
    f("textParent", textParent);
    f("textTemplate", textTemplate);
}

void ActionFeedbackText::OnEnable() {
    EventManager::StartListening(GameConstants::GameEvents::ACTION_FEEDBACK, this, &ActionFeedbackText::OnActionFeedback);
}

void ActionFeedbackText::OnDisable() {
    // Names the same event, owner and method as OnEnable(), to match the listener added there.
    EventManager::StopListening(GameConstants::GameEvents::ACTION_FEEDBACK, this, &ActionFeedbackText::OnActionFeedback);
}

void ActionFeedbackText::OnActionFeedback(EventParam& param) { ShowText(param.str()); }

void ActionFeedbackText::ShowText(const std::string& str) {
    engine::RectTransform* parent = textParent.get();
    engine::Text* original = textTemplate.get();
    // Either reference may be unset or its object gone; the text is then dropped without a
    // message.
    if (!parent || !original) return;
    engine::GameObject* copy = engine::World::current().instantiate(
        *original->gameObject(), parent->transform().position(), parent->transform().rotation(), parent->gameObject());
    // Lets a template that is kept inactive still give an active copy.
    copy->setActive(true);
    if (engine::Text* t = copy->getComponent<engine::Text>()) t->setText(str);
}

}  // namespace game
