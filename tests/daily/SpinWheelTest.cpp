/*
 * Checks the wheel's turn and the award tile's display without loading the game's scene. The wheel
 * tests start a spin, step frames by hand and then compare the angle and the number of stop
 * reports with what one spin should give. The tile test uses a world of its own and puts a row of
 * awards through a single tile.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Text.h"
#include "game/daily/SpinWheel.h"
#include "game/economy/AwardItem.h"
#include "support/TestWorld.h"

namespace {

struct WheelWorld {
    TestWorld t;
    // Parent of the wheel, so a test can switch the wheel off through its popup and not directly.
    engine::GameObject* holder = t.make("Popup");
    engine::GameObject* wheelObject = t.make("Wheel", holder);
    game::SpinWheel* wheel = wheelObject->addComponent<game::SpinWheel>();
    int stops = 0;
    WheelWorld() {
        // A start away from zero lets the tests tell a return to the starting angle from a reset
        // to 0.
        wheelObject->transform().setLocalEulerAngles({0, 0, 22.5f});
        wheel->spinnerStopDelegate.push_back([this] { ++stops; });
    }
    float angle() const { return wheelObject->transform().localEulerAngles().z; }
};

// Angles compared as directions: 22.5 and 22.5 + 1080 are the same place.
float turnDistance(float a, float b) {
    // Takes the shorter way round: 359.9 and 0.1 differ by 359.8, which gives a distance of 0.2.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

}  // namespace

TEST(SpinWheel, ASpinTurnsForThreeSecondsAndStopsWhereItStartedSoTileZeroIsUnderThePointer) {
    WheelWorld w;
    w.wheel->Spin();
    w.wheel->Spin();  // a second press while turning starts nothing
    w.t.frames(30);
    EXPECT_TRUE(w.wheel->spinning());
    EXPECT_GT(turnDistance(w.angle(), 22.5f), 1.0f) << "half a second in, the wheel has moved";
    w.t.frames(150);  // 3 s
    // Two spare frames, as the summed frame times may fall just short of 3 s.
    w.t.frames(2);
    EXPECT_FALSE(w.wheel->spinning());
    // One report also proves that the second press was ignored and not queued.
    EXPECT_EQ(w.stops, 1);
    EXPECT_LT(turnDistance(w.angle(), 22.5f), 0.01f);

    // The next spin starts from the rest position again.
    w.wheel->Spin();
    w.t.frames(200);
    EXPECT_EQ(w.stops, 2);
    EXPECT_LT(turnDistance(w.angle(), 22.5f), 0.01f);
}

TEST(SpinWheel, AWheelSwitchedOffMidSpinStillStopsAndReportsTheStop) {
    WheelWorld w;
    w.wheel->Spin();
    w.t.frames(60);
    w.holder->setActive(false);
    // Checked with no frame in between: switching off must itself end the spin, restore the angle
    // and report, because an inactive wheel gets no more updates to finish with.
    EXPECT_FALSE(w.wheel->spinning());
    EXPECT_EQ(w.stops, 1);
    EXPECT_LT(turnDistance(w.angle(), 22.5f), 0.01f);
    w.holder->setActive(true);
    w.wheel->Spin();
    w.t.frames(200);
    // The cut-short spin reported once and left the wheel able to spin again.
    EXPECT_EQ(w.stops, 2);
}

TEST(AwardItem, ATileShowsCoinsWithTheirAmountAndPowerUpsWithTheirIconAndCount) {
    TestWorld t;
    engine::GameObject* tile = t.make("Tile");
    auto* item = tile->addComponent<game::AwardItem>();
    item->containerCoin = t.make("Coin", tile);
    item->containerHint = t.make("Hint", tile);
    item->containerAmount = t.make("Amount", tile);
    item->txtCoinAmount = t.make("CoinText", tile)->addComponent<engine::Text>();
    item->txtHintAmount = t.make("HintText", item->containerAmount.get())->addComponent<engine::Text>();
    item->imgHint = t.make("HintIcon", item->containerHint.get())->addComponent<engine::Image>();
    // Three separate sprites, so comparing pointers shows which icon was chosen.
    item->iconLetter = engine::Sprite::circle(10);
    item->iconShuffle = engine::Sprite::ring(10, 2);
    item->iconTile = engine::Sprite::roundedRect(10, 10, 2);
    struct Case {
        const char* type;
        int amount;
        bool coin, hint, count;
        engine::SpritePtr icon;
        const char* text;
    } cases[] = {
        {"coin", 25, true, false, false, nullptr, "25"},
        {"letter", 1, false, true, false, item->iconLetter, ""},
        {"shuffle", 3, false, true, true, item->iconShuffle, "x3"},
        {"tile", 2, false, true, true, item->iconTile, "x2"},
        {"character", 1, false, false, false, nullptr, ""},
    };
    // The same tile takes the cases in turn, so each must also hide what the one before it showed:
    // "character" follows "tile" and has to leave everything off.
    for (const Case& c : cases) {
        item->setModel(game::AwardModel(c.type, c.amount));
        EXPECT_EQ(item->containerCoin->activeSelf(), c.coin) << c.type;
        EXPECT_EQ(item->txtCoinAmount->gameObject()->activeSelf(), c.coin) << c.type;
        EXPECT_EQ(item->containerHint->activeSelf(), c.hint) << c.type;
        EXPECT_EQ(item->containerAmount->activeSelf(), c.count) << c.type;
        // Texts are compared where they are visible; a single letter shows no count, so its text
        // is not checked.
        if (c.coin) EXPECT_EQ(item->txtCoinAmount->text, c.text) << c.type;
        if (c.count) EXPECT_EQ(item->txtHintAmount->text, c.text) << c.type;
        if (c.icon) EXPECT_EQ(item->imgHint->sprite, c.icon) << c.type;
    }
}
