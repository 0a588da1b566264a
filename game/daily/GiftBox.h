#pragma once
// One gift box of the daily gift popup: a body, a lid and, hidden inside, the gift with its
// picture and amount. PlayOpenAnimation lifts and fades the lid, raises the gift into view and
// fades the body away.
#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class GiftBox : public engine::Component {
public:
    // Content fields.
    engine::Ref<engine::GameObject> giftBase;
    engine::Ref<engine::GameObject> giftTop;
    engine::Ref<engine::GameObject> giftContainer;
    engine::Ref<engine::Image> giftImage;
    engine::Ref<engine::Text> giftAmountText;

    // Where the coins of a coin gift start their flight: the gift's picture.
    engine::GameObject* CoinMarker() const;

    engine::Routine PlayOpenAnimation(engine::SpritePtr sprite, int amount);

    void visit(engine::Fields& f) override;
};

}  // namespace game
