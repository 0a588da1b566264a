#pragma once
// Shows a prize won on the daily wheel: one tile, two for a "multiple" prize, or the 3D figure
// for a character. Its close button appears only after 3 seconds.
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/economy/AwardItem.h"
#include "game/foundation/AwardModel.h"
#include "game/ui/popups/Popup.h"

namespace game {

class AwardPopup : public Popup {
public:
    AwardModel model;
    engine::Ref<AwardItem> awardItem;
    engine::Ref<AwardItem> awardItem2;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> btnClose;

    void setModel(const AwardModel& award);
    const AwardModel& GetModel() const { return model; }
    void updateUI();

    void OnShowing(const std::optional<PopupData>& inData) override;
    void visit(engine::Fields& f) override;
    void Start() override;

private:
    engine::Routine showCloseButtonLater();
};

}  // namespace game
