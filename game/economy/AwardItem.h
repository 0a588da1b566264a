#pragma once
// One prize tile of the wheel (and of the award popup): shows a coin prize with its amount, a
// power-up prize with its icon, its name (when the tile has a name text) and, from two on, its count.
#include "engine/scene/Component.h"
#include "engine/services/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/AwardModel.h"

namespace game {

class AwardItem : public engine::Component {
public:
    AwardModel model;

    // Content fields.
    engine::Ref<engine::GameObject> containerHint;
    engine::Ref<engine::GameObject> containerAmount;
    engine::Ref<engine::GameObject> containerCoin;
    engine::Ref<engine::Image> imgHint;
    engine::Ref<engine::Image> imgCoin;
    engine::Ref<engine::Text> txtCoinAmount;
    engine::Ref<engine::Text> txtHintAmount;
    // The power-up's name under its icon: a localised text whose term follows the prize kind
    // ("spin_prize_letter", "spin_prize_shuffle", "spin_prize_tile"). Optional.
    engine::Ref<engine::Localize> txtHintName;
    engine::SpritePtr iconLetter;
    engine::SpritePtr iconShuffle;
    engine::SpritePtr iconTile;

    void setModel(const AwardModel& award);
    void updateUI();

    void visit(engine::Fields& f) override;
};

}  // namespace game
