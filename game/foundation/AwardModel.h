#pragma once
// One prize: of the daily spin's wheel, shown by the award popup. `type` is the name of a value of
// AwardModel::Type ("coin", "letter", ...).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/BaseModel.h"

namespace game {

class AwardModel : public BaseModel {
public:
    enum class Type { letter = 0, tile = 1, shuffle = 2, multiple = 3, coin = 4, theme = 5, character = 6 };

    std::string type;
    int amount = 0;
    int availableLevel = 0;         // not read by this game
    std::vector<AwardModel> awards;  // the parts of a "multiple" prize
    std::string title;               // empty: the award popup's default title

    AwardModel() = default;
    AwardModel(std::string type, int amount) : type(std::move(type)), amount(amount) {}

    static std::string_view nameOf(Type t);
    static std::optional<Type> typeFromName(std::string_view name);
    // letter, tile and shuffle.
    static bool isPowerUp(std::string_view type);
};

}  // namespace game
