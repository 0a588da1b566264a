/*
 * Defines event names as compile-time strings and popup, screen and hint ids as enumerations, with
 * lookups between an id and its name. The structs group events for the reader only, since the
 * event bus sees just the text. Enumeration values double as indexes into the name tables of the
 * source file, so the two must change together. The lookups keep no state and report failure
 * through their result, an empty name or none, which callers have to check.
 */
#pragma once
// The program's tables of event names, popup ids and screen ids. Every event name equals the name
// of its constant; popups and screens are addressed by the names of their enumeration members.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class GameConstants {
public:
    struct GameEvents {
        // A different event from COLLECTIBLE_PICKED below: the bus compares whole names, so a
        // listener to one does not hear the other.
        static constexpr const char* COLLECTIBLE_PICKUP = "COLLECTIBLE_PICKUP";
        static constexpr const char* POWERUP_SELECTED = "POWERUP_SELECTED";
        static constexpr const char* POWERUP_BOUGHT = "POWERUP_BOUGHT";
        static constexpr const char* COINS_BOUGHT = "COINS_BOUGHT";
        static constexpr const char* LIFE_BOUGHT = "LIFE_BOUGHT";
        static constexpr const char* SPIN_EARNED = "SPIN_EARNED";
        static constexpr const char* REWARDED_AD_AVAILABLE = "REWARDED_AD_AVAILABLE";
        static constexpr const char* WATCH_VIDEO_CLICKED = "WATCH_VIDEO_CLICKED";
        static constexpr const char* REWARDED_AD_AWARDED = "REWARDED_AD_AWARDED";
        static constexpr const char* REWARDED_AD_CLOSED = "REWARDED_AD_CLOSED";
        static constexpr const char* REWARDED_AD_FAILED_TO_LOAD = "REWARDED_AD_FAILED_TO_LOAD";
        static constexpr const char* PURCHASE_SUCCESS = "PURCHASE_SUCCESS";
        static constexpr const char* SPINNER_OPENED = "SPINNER_OPENED";
        static constexpr const char* SPINNER_CLOSED = "SPINNER_CLOSED";
        static constexpr const char* OPEN_POPUP = "OPEN_POPUP";
        static constexpr const char* SIGNUP_COMPLETED = "SIGNUP_COMPLETED";
        static constexpr const char* ACTION_FEEDBACK = "ACTION_FEEDBACK";
        static constexpr const char* COLLECTIBLE_PICKED = "COLLECTIBLE_PICKED";
    };

    // The struct's name is not part of the string: LEVEL_EVENTS::TAPPED travels as plain "TAPPED".
    // A name therefore has to be unique across all three structs, or listeners of two events would
    // share one list.
    struct LEVEL_EVENTS {
        static constexpr const char* COLLECTIBLE_EARNED = "COLLECTIBLE_EARNED";
        static constexpr const char* OBJECTIVE_COMPLETED = "OBJECTIVE_COMPLETED";
        static constexpr const char* OBJECTIVE_FAILED = "OBJECTIVE_FAILED";
        static constexpr const char* LEVEL_COMPLETED = "LEVEL_COMPLETED";
        static constexpr const char* LEVEL_FAILED = "LEVEL_FAILED";
        static constexpr const char* LEVEL_STARTED = "LEVEL_STARTED";
        static constexpr const char* REACHED_EXIT = "REACHED_EXIT";
        static constexpr const char* TAPPED = "TAPPED";
        static constexpr const char* KEY_COLLECTED = "KEY_COLLECTED";
        static constexpr const char* NEW_PATH_CREATED = "NEW_PATH_CREATED";
        static constexpr const char* START_TO_DRAW = "START_TO_DRAW";
        static constexpr const char* PLAYER_STUCK = "PLAYER_STUCK";
        static constexpr const char* BOX_CLICKED = "BOX_CLICKED";
        static constexpr const char* REACHED_FINISH = "REACHED_FINISH";
        // An obstacle knocked a piece off the stack; paramObj is the piece.
        static constexpr const char* COLLECTIBLE_KNOCKED_OFF = "COLLECTIBLE_KNOCKED_OFF";
    };

    struct MENU_EVENTS {
        static constexpr const char* ACTION_MENU_CLICKED = "ACTION_MENU_CLICKED";
        static constexpr const char* SHOP_CATEGORY_CHANGED = "SHOP_CATEGORY_CHANGED";
        static constexpr const char* SHOP_ITEM_SELECTED = "SHOP_ITEM_SELECTED";
    };

    // Values must stay contiguous from 0 because they index the name table. Appending a member as
    // 16 leaves the others alone, while inserting one in the middle shifts every later value and
    // its table entry. With the fixed underlying type any int32_t can be cast to PopupId, which is
    // why nameOf has to handle values outside the list.
    enum class PopupId : int32_t {
        extra_words = 0,
        unlock_theme = 1,
        settings = 2,
        reward_ad_granted = 3,
        not_enough_coins = 4,
        store = 5,
        product_purchased = 6,
        daily_gift = 7,
        consent = 8,
        tutorial = 9,
        category = 10,
        award = 11,
        // Mixed case, unlike its neighbours, and the lookup is case-sensitive: "dailySpin" is
        // found, "daily_spin" gives none.
        dailySpin = 12,
        extra_coins = 13,
        rate_us = 14,
        contact_us = 15,
    };

    // The names of these members are the ids screens are shown by: ThemesButton turns themes into
    // "themes" and passes that to ScreenManager::Show.
    enum class ScreenID : int32_t { home = 0, main = 1, levels = 2, game = 3, themes = 4, shop = 5 };

    // Shares its names with AwardModel::Type but not its numbers: tile is 0 and letter 1 here, the
    // reverse there. Convert between the two by name, never by casting the value.
    enum class HintId : int32_t { tile = 0, letter = 1, shuffle = 2 };

    // Member names ("dailySpin", "shop", "tile"); "" for a value outside the enumeration.
    static std::string_view nameOf(PopupId id);
    // The returned view points at a string literal, so it stays valid for the whole run and may be
    // kept without copying.
    static std::string_view nameOf(ScreenID id);
    static std::string_view nameOf(HintId id);

    // The member with this name (exact, case-sensitive), or none.
    static std::optional<PopupId> popupIdFromName(std::string_view name);
    // Searches the screen table only: "shop" gives ScreenID::shop, while "tile", a hint name,
    // gives none.
    static std::optional<ScreenID> screenIdFromName(std::string_view name);
    static std::optional<HintId> hintIdFromName(std::string_view name);
};

}  // namespace game
