#pragma once
// Once per UTC day a gift: the popup "daily_gift" opens at the manager's first frame when a gift is
// due, and PickGift draws one of the gifts from content and pays it. Keeps the day stamp of the
// last gift in the record "daily_gift_manager"; the day rule is the daily spin's.
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/foundation/ISaveable.h"
#include "game/foundation/SingletonComponent.h"

namespace game {

class DailyGiftManager : public SingletonComponent<DailyGiftManager>, public ISaveable {
public:
    static constexpr const char* LogTag = "DailyGiftManager";

    struct GiftInfo {
        std::string giftId;  // "coin" pays giftAmount coins; other kinds only show their picture
        int giftAmount = 0;
        engine::SpritePtr giftImage;
        void visit(engine::Fields& f) {
            f("giftId", giftId);
            f("giftAmount", giftAmount);
            f("giftImage", giftImage);
        }
    };

    // Content fields.
    bool debugShowPopup = false;  // development build: the popup opens at every start
    std::vector<GiftInfo> giftInfos;

    // State: the day stamp of the last gift ("20261223").
    std::string lastGiftTimestamp;

    std::string SaveId() const override { return "daily_gift_manager"; }
    engine::Json Save() override;
    bool LoadSave();

    bool Debug_ShowPopup() const;
    bool CheckTimestamp() const;
    void SetTimestamp();
    // Draws a gift uniformly, pays a coin gift (saved at once, the counter left alone for the coin
    // flight) and uses up today's gift. None, with an error, when content lists no gift.
    const GiftInfo* PickGift();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
};

}  // namespace game
