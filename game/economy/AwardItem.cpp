/*
 * Fills one prize tile from an AwardModel. setModel copies the model and redraws at once; updateUI
 * first hides the coin, hint and amount parts, then switches back on only what the prize type
 * needs, so one tile can show different prizes in turn. References are checked before use, so an
 * unset one simply shows nothing.
 */
#include "game/economy/AwardItem.h"

#include "engine/content/ComponentRegistry.h"

namespace game {

FD_COMPONENT(AwardItem);

void AwardItem::visit(engine::Fields& f) {
    f("containerHint", containerHint);
    f("containerAmount", containerAmount);
    f("containerCoin", containerCoin);
    f("imgHint", imgHint);
    f("imgCoin", imgCoin);
    f("txtCoinAmount", txtCoinAmount);
    f("txtHintAmount", txtHintAmount);
    f("txtHintName", txtHintName);
    f("iconLetter", iconLetter);
    f("iconShuffle", iconShuffle);
    f("iconTile", iconTile);
}

void AwardItem::setModel(const AwardModel& award) {
    model = award;
    updateUI();
}

namespace {
void show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.get()) o->setActive(on);
}
}  // namespace

void AwardItem::updateUI() {
    show(containerHint, false);
    show(containerAmount, false);
    show(containerCoin, false);
    if (engine::Text* t = txtCoinAmount.get()) t->gameObject()->setActive(false);
    if (model.type == "coin") {
        show(containerCoin, true);
        if (engine::Text* t = txtCoinAmount.get()) {
            t->gameObject()->setActive(true);
            t->text = std::to_string(model.amount);
        }
    } else if (AwardModel::isPowerUp(model.type)) {
        show(containerHint, true);
        // A power-up that is neither "letter" nor "shuffle" takes the tile icon, and the name term
        // below falls through in the same order, so a new kind needs a branch in both.
        if (engine::Image* icon = imgHint.get())
            icon->sprite = model.type == "letter" ? iconLetter : model.type == "shuffle" ? iconShuffle : iconTile;
        if (engine::Localize* name = txtHintName.get())
            name->setTerm(model.type == "letter" ? "spin_prize_letter" : model.type == "shuffle" ? "spin_prize_shuffle" : "spin_prize_tile");
        // A single power-up shows no count: 1 leaves containerAmount hidden, while 3 reads "x3".
        if (model.amount >= 2) {
            show(containerAmount, true);
            if (engine::Text* t = txtHintAmount.get()) t->text = "x" + std::to_string(model.amount);
        }
    }
}

}  // namespace game
