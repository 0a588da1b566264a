#pragma once
// Where the player is, as the remote account database would keep it.
#include <string>

namespace game {

struct CountryModel {
    std::string country;
    std::string countryCode;
    std::string city;
};

}  // namespace game
