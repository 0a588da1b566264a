/*
 * Guards the constants that other code refers to by text or number. Event names are compared with
 * their literal spelling, and ids are converted to a name and back. A renamed or renumbered member
 * then fails here before it silently breaks a subscription or a lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/GameConstants.h"

using game::GameConstants;

TEST(GameConstants, EventNamesEqualTheirConstantNames) {
    using G = GameConstants::GameEvents;
    using L = GameConstants::LEVEL_EVENTS;
    using M = GameConstants::MENU_EVENTS;
    // Compares characters, not pointers, since the constants are C strings.
    EXPECT_STREQ(G::COLLECTIBLE_PICKUP, "COLLECTIBLE_PICKUP");
    EXPECT_STREQ(G::REWARDED_AD_AWARDED, "REWARDED_AD_AWARDED");
    EXPECT_STREQ(G::COLLECTIBLE_PICKED, "COLLECTIBLE_PICKED");
    EXPECT_STREQ(L::COLLECTIBLE_EARNED, "COLLECTIBLE_EARNED");
    EXPECT_STREQ(L::LEVEL_COMPLETED, "LEVEL_COMPLETED");
    EXPECT_STREQ(L::LEVEL_FAILED, "LEVEL_FAILED");
    EXPECT_STREQ(L::LEVEL_STARTED, "LEVEL_STARTED");
    EXPECT_STREQ(L::REACHED_FINISH, "REACHED_FINISH");
    EXPECT_STREQ(M::ACTION_MENU_CLICKED, "ACTION_MENU_CLICKED");
    EXPECT_STREQ(M::SHOP_ITEM_SELECTED, "SHOP_ITEM_SELECTED");
}

TEST(GameConstants, PopupScreenAndHintIdsAreAddressedByMemberName) {
    struct Case {
        int value;
        const char* name;
    };
    // The numbers are part of the check: a member inserted in the middle of the enum would shift
    // those after it and fail here.
    const Case popups[] = {{0, "extra_words"}, {3, "reward_ad_granted"}, {5, "store"}, {7, "daily_gift"},
                           {12, "dailySpin"},  {13, "extra_coins"},      {15, "contact_us"}};
    for (const Case& c : popups) {
        auto id = static_cast<GameConstants::PopupId>(c.value);
        EXPECT_EQ(GameConstants::nameOf(id), c.name) << c.value;
        EXPECT_EQ(GameConstants::popupIdFromName(c.name), id) << c.name;
    }
    EXPECT_EQ(GameConstants::nameOf(GameConstants::ScreenID::home), "home");
    EXPECT_EQ(GameConstants::nameOf(GameConstants::ScreenID::themes), "themes");
    EXPECT_EQ(GameConstants::screenIdFromName("shop"), GameConstants::ScreenID::shop);
    EXPECT_EQ(GameConstants::nameOf(GameConstants::HintId::shuffle), "shuffle");

    // A number without a member gives an empty name, and a text without a member gives no value,
    // so callers must handle both.
    EXPECT_EQ(GameConstants::nameOf(static_cast<GameConstants::PopupId>(16)), "");
    EXPECT_FALSE(GameConstants::popupIdFromName("DailySpin").has_value());  // case-sensitive
    EXPECT_FALSE(GameConstants::screenIdFromName("").has_value());
}
