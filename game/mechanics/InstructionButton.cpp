/*
 * Runs an endless scale animation on the label from Start on, and lets other code change the
 * label's text.
 */
#include "game/mechanics/InstructionButton.h"

#include "engine/anim/Sequence.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"

namespace game {

FD_COMPONENT(InstructionButton);

void InstructionButton::visit(engine::Fields& f) {
    f("txt", txt);
    f("animationDuration", animationDuration);
}

void InstructionButton::Start() {
    engine::Text* label = txt.get();
    if (!label) return;
    engine::Transform& t = label->transform();
    // The scales are absolute, so the label returns to 1 whatever scale it began with. At 0.5
    // seconds each way a full cycle takes one second.
    engine::Sequence::create()
        ->append(engine::Tween::scale(t, 0.8f, animationDuration))
        ->append(engine::Tween::scale(t, 1.0f, animationDuration))
        ->setLoops(-1);
}

void InstructionButton::setTitle(const std::string& title) {
    if (engine::Text* label = txt.get()) label->text = title;
}

}  // namespace game
