#pragma once
// The player's record in the remote account database (no account service in this build).
#include <map>
#include <string>

#include "engine/platform/Json.h"

namespace game {

struct UserModel {
    std::string displayName;
    std::string uid;
    std::string notificationToken;
    std::map<std::string, engine::Json> gameData;
};

}  // namespace game
