/*
 * Runs a small two-state form: an input with a send button, then a result message. OnShowing puts
 * the form back to its first state, and a click on send passes the text to FeedbackStore, whose
 * result decides what is hidden and which message appears.
 */
#include "game/menus/ContactUsPopup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Localize.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/services/FeedbackStore.h"

namespace game {

FD_COMPONENT(ContactUsPopup);

namespace {
void show(engine::Component* c, bool on) {
    if (c) c->gameObject()->setActive(on);
}
}  // namespace

void ContactUsPopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("inputField", inputField);
    f("btnSend", btnSend);
    f("txtResult", txtResult);
}

void ContactUsPopup::Start() {
    engine::Ref<ContactUsPopup> self(this);
    // The listener holds a Ref and looks the popup up at each click, so a click after the popup is
    // gone does nothing.
    if (engine::Button* send = btnSend.get()) send->onClick.addListener([self] {
        if (ContactUsPopup* p = self.get()) p->onSendClicked();
    });
}

void ContactUsPopup::OnShowing(const std::optional<PopupData>& inData) {
    Popup::OnShowing(inData);
    // Undoes what an earlier send hid or showed, since the same popup may be opened again.
    show(btnSend.get(), true);
    show(inputField.get(), true);
    show(txtResult.get(), false);
}

void ContactUsPopup::onSendClicked() {
    engine::InputField* input = inputField.get();
    if (!input) return;
    const FeedbackStore::Result result = FeedbackStore::Keep(input->text());
    if (result == FeedbackStore::Result::Empty) return;
    // After a failure the text, the field and the button all stay, so the player can try again. A
    // kept text, whole or cut, is cleared and the form goes away.
    if (result != FeedbackStore::Result::Failed) {
        input->setTextWithoutNotify("");
        input->deactivate();
        show(btnSend.get(), false);
        show(input, false);
    }
    if (engine::Text* message = txtResult.get()) {
        show(message, true);
        // Without a Localize component the message still shows, with whatever text it already has.
        if (auto* localize = message->gameObject()->getComponent<engine::Localize>()) {
            if (result == FeedbackStore::Result::Kept) localize->setTerm("contact_us_kept");
            else if (result == FeedbackStore::Result::KeptCut) localize->setTerm("contact_us_kept_cut");
            else localize->setTerm("contact_us_failed");
        }
    }
}

}  // namespace game
