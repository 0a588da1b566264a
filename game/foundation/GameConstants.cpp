/*
 * Translates popup, screen and hint ids to names and back, using one table per enumeration. Two
 * templates do the work, and the public overloads only pick the table. Failed lookups return an
 * empty view or none and never throw.
 */
#include "game/foundation/GameConstants.h"

#include <array>

namespace game {
namespace {

// The position is the enumerator's value: "dailySpin" sits at index 12 because PopupId::dailySpin
// is 12. A new member needs its name at the matching index and a larger array size.
constexpr std::array<std::string_view, 16> kPopupNames = {
    "extra_words", "unlock_theme", "settings", "reward_ad_granted", "not_enough_coins", "store",
    "product_purchased", "daily_gift", "consent", "tutorial", "category", "award",
    "dailySpin", "extra_coins", "rate_us", "contact_us"};
constexpr std::array<std::string_view, 6> kScreenNames = {"home", "main", "levels", "game", "themes", "shop"};
constexpr std::array<std::string_view, 3> kHintNames = {"tile", "letter", "shuffle"};

template <size_t N>
std::string_view nameAt(const std::array<std::string_view, N>& names, int32_t value) {
    // The sign is tested before the cast to size_t. For the three hint names, 0 to 2 give a name,
    // while -1 and 3 give an empty view.
    return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)] : std::string_view{};
}

template <class E, size_t N>
std::optional<E> fromName(const std::array<std::string_view, N>& names, std::string_view name) {
    // The index found is cast straight back to the enumeration, which works because the values run
    // from 0 without gaps.
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view GameConstants::nameOf(PopupId id) { return nameAt(kPopupNames, static_cast<int32_t>(id)); }
std::string_view GameConstants::nameOf(ScreenID id) { return nameAt(kScreenNames, static_cast<int32_t>(id)); }
std::string_view GameConstants::nameOf(HintId id) { return nameAt(kHintNames, static_cast<int32_t>(id)); }

std::optional<GameConstants::PopupId> GameConstants::popupIdFromName(std::string_view name) {
    // The enumeration is named explicitly because it appears only in the return type, where it
    // can't be deduced.
    return fromName<PopupId>(kPopupNames, name);
}
std::optional<GameConstants::ScreenID> GameConstants::screenIdFromName(std::string_view name) {
    return fromName<ScreenID>(kScreenNames, name);
}
std::optional<GameConstants::HintId> GameConstants::hintIdFromName(std::string_view name) {
    return fromName<HintId>(kHintNames, name);
}

}  // namespace game
