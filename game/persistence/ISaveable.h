#pragma once
// What a manager implements to keep a record in the save document.
#include <string>

#include "engine/platform/Json.h"

namespace game {

class ISaveable {
public:
    virtual ~ISaveable() = default;
    // Name of the record in the document (snake case, e.g. "game_manager").
    virtual std::string SaveId() const = 0;
    // The current record: a JSON object whose members keep the order they were added in.
    virtual engine::Json Save() = 0;
};

}  // namespace game
