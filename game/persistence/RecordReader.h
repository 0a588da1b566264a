#pragma once
// Reads the members of one record of the save document with the lenient conversions of
// engine/platform/JsonRead.h, and says so when a stored value cannot be converted at all (a word,
// null, an array or an object where a number or a switch belongs) instead of reading it as 0 or
// false in silence. Whole numbers can also be held to the range their user can handle.
#include <string>
#include <string_view>

#include "engine/platform/Json.h"

namespace game {

class RecordReader {
public:
    RecordReader(const engine::Json& record, std::string saveId) : record_(record), saveId_(std::move(saveId)) {}

    int getInt(std::string_view key) const;
    // The stored number held to [lo, hi]; a value outside gets one warning naming the key and the value.
    int getInt(std::string_view key, int lo, int hi) const;
    bool getBool(std::string_view key) const;
    std::string getString(std::string_view key) const;

    // "[SaveManager] Record game_manager: last_level_completed ..." lines go through this.
    void warn(std::string_view key, const std::string& what) const;

private:
    // A value of the wrong kind: warned, and the save store keeps the file aside before it is
    // replaced (the document was changed by someone else).
    void wrongKind(std::string_view key, const std::string& what) const;

    const engine::Json& record_;
    std::string saveId_;
};

}  // namespace game
