/*
 * Converts award types to names and back through one table.
 */
#include "game/foundation/AwardModel.h"

#include <array>

namespace game {
namespace {
// Indexed by the value of Type, so the order must follow the enumeration: coin is 4 and kNames[4]
// is "coin".
constexpr std::array<std::string_view, 7> kNames = {"letter", "tile", "shuffle", "multiple", "coin", "theme", "character"};
}

std::string_view AwardModel::nameOf(Type t) {
    // A negative value becomes a huge size_t, so the single upper-bound check rejects both ends.
    const auto i = static_cast<size_t>(t);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<AwardModel::Type> AwardModel::typeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Type>(i);
    return std::nullopt;
}

bool AwardModel::isPowerUp(std::string_view type) { return type == "letter" || type == "tile" || type == "shuffle"; }

}  // namespace game
