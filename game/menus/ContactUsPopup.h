#pragma once
// Takes a feedback text. This build has no service to send it to, so a sent text is kept on the
// device (FeedbackStore) and the popup says so in plain words; an empty text does nothing.
#include "engine/scene/Ref.h"
#include "game/ui/popups/Popup.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace game {

class ContactUsPopup : public Popup {
public:
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Button> btnSend;
    // Tells the player what happened to the text (localised, set on send).
    engine::Ref<engine::Text> txtResult;

    void onSendClicked();

    void visit(engine::Fields& f) override;
    void Start() override;
    void OnShowing(const std::optional<PopupData>& inData) override;
};

}  // namespace game
