#pragma once
// Asks the player to rate the game, naming the store through the message's {STORE} parameter. The
// rate button opens the store page (market://details?id= + packageId), remembers in the saved
// "user_rated" that the player went to rate, and closes the popup as not cancelled.
#include <string>

#include "engine/scene/Ref.h"
#include "game/ui/popups/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class RateUsPopup : public Popup {
public:
    engine::Ref<engine::Button> btnRate;
    engine::Ref<engine::Text> txtMesssage;
    std::string packageId;

    void onRateUsClicked();
    std::string StoreUrl() const { return "market://details?id=" + packageId; }

    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
