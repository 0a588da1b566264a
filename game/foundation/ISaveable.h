#pragma once
// What a manager implements to keep a record in the save document.
#include <memory>
#include <string>

#include "engine/platform/Json.h"

namespace game {

class ISaveable {
public:
    ISaveable() = default;
    ISaveable(const ISaveable&) {}
    ISaveable& operator=(const ISaveable&) { return *this; }
    virtual ~ISaveable() = default;

    // Name of the record in the document (snake case, e.g. "game_manager").
    virtual std::string SaveId() const = 0;
    // The current record: a JSON object whose members keep the order they were added in.
    virtual engine::Json Save() = 0;

    // Expires when this object is destroyed, so the store never calls a saveable that is gone.
    std::weak_ptr<const char> saveLife() const { return life_; }

private:
    std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

}  // namespace game
