#pragma once
// A speech bubble above a character: it always faces the main camera, and fades its bubble and
// text in (StartDialogue) or out (EndDialogue) over a second.
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class DialogueSystem : public engine::Component {
public:
    static constexpr float kFadeSeconds = 1;

    std::string text = "HELP!";
    engine::Ref<engine::Text> txt;
    engine::Ref<engine::Image> bubble;
    engine::Color txtColor;
    engine::Color bubbleColor;

    void StartDialogue();
    void StartDialogue(const std::string& newText);
    void EndDialogue();

    void visit(engine::Fields& f) override;
    void Start() override;
    void Update() override;

private:
    void fadeTo(float alpha);
};

}  // namespace game
