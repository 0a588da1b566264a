/*
 * Fills the award popup from an AwardModel that comes either with the showing data or through
 * setModel. Both routes store the model and end in updateUI, which derives the whole layout from
 * it, so the popup can be reused for a different kind of prize. The close button is timed
 * separately by a routine started on each showing.
 */
#include "game/economy/AwardPopup.h"

#include <any>

#include "engine/content/ComponentRegistry.h"
#include "engine/services/Localization.h"
#include "engine/ui/RectTransform.h"

namespace game {

FD_COMPONENT(AwardPopup);


void AwardPopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("awardItem", awardItem);
    f("awardItem2", awardItem2);
    f("txtTitle", txtTitle);
    f("player", player);
    f("btnClose", btnClose);
}

void AwardPopup::Start() {
    if (AwardItem* second = awardItem2.get(); second && model.type != "multiple") second->gameObject()->setActive(false);
}

void AwardPopup::OnShowing(const std::optional<PopupData>& inData) {
    // The pointer form of any_cast gives null for another type instead of throwing; the model set
    // earlier then stays.
    if (inData && !inData->empty())
        if (const AwardModel* award = std::any_cast<AwardModel>(&(*inData)[0])) model = *award;
    updateUI();
    if (engine::GameObject* close = btnClose.get()) close->setActive(false);
    startRoutine(showCloseButtonLater());
}

engine::Routine AwardPopup::showCloseButtonLater() {
    co_await engine::WaitForSeconds(3.0f);
    // Looked up after the wait, since the button may have gone in those three seconds.
    if (engine::GameObject* close = btnClose.get()) close->setActive(true);
}

void AwardPopup::setModel(const AwardModel& award) {
    model = award;
    updateUI();
}

void AwardPopup::updateUI() {
    AwardItem* first = awardItem.get();
    AwardItem* second = awardItem2.get();
    const bool character = model.type == "character";
    // Guards the reads of awards[0] and awards[1]: a "multiple" prize with fewer than two awards
    // is shown as a single tile of the model itself.
    const bool multiple = model.type == "multiple" && model.awards.size() >= 2;
    if (engine::GameObject* figure = player.get()) figure->setActive(character);
    // Two tiles side by side, one in the middle.
    if (first)
        if (auto* r = first->gameObject()->getComponent<engine::RectTransform>()) {
            // Anchors are shares of the parent's width. The middle value is set explicitly too,
            // because an earlier double prize may have left this tile at 0.3.
            const engine::Vec2 a(multiple ? 0.3f : 0.5f, r->anchorMin().y);
            r->setAnchors(a, a);
        }
    if (second)
        if (auto* r = second->gameObject()->getComponent<engine::RectTransform>()) {
            const engine::Vec2 a(0.7f, r->anchorMin().y);
            r->setAnchors(a, a);
        }
    if (first) {
        first->gameObject()->setActive(!character);
        if (!character) first->setModel(multiple ? model.awards[0] : model);
    }
    if (second) {
        second->gameObject()->setActive(multiple);
        if (multiple) second->setModel(model.awards[1]);
    }
    if (engine::Text* t = txtTitle.get()) t->setText(model.title.empty() ? engine::Localization::getTranslation("award_your_award") : model.title);
}

}  // namespace game
