/*
 * Each getter looks the member up, reports a stored value that does not fit, and still returns the
 * lenient conversion, so callers get a usable value either way. Wrong kinds go through wrongKind,
 * which also tells the save store; numbers merely out of range are only logged. The record is held
 * by reference and must outlive the reader.
 */
#include "game/persistence/RecordReader.h"

#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"
#include "game/persistence/SaveManager.h"

namespace game {
namespace {

// Whether the lenient conversion of `v` to a number means something (missing members are fine:
// older documents simply lack them).
bool convertsToNumber(const engine::Json& v) { return v.is_null() || v.is_boolean() || engine::json::isNumeric(v); }

// Words count only as "true" or "false", in either case; a stored null fails and gets reported.
bool convertsToBool(const engine::Json& v) {
    if (v.is_boolean() || engine::json::isNumeric(v)) return true;
    if (!v.is_string()) return false;
    std::string s = v.get<std::string>();
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "true" || s == "false";
}

std::string shown(const engine::Json& v) {
    std::string text = engine::json::write(v);
    // Text over 60 characters becomes 57 plus three dots, so 60 at most.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

}  // namespace

void RecordReader::warn(std::string_view key, const std::string& what) const {
    engine::Log::warning("[SaveManager] Record " + saveId_ + ": " + std::string(key) + " " + what);
}

void RecordReader::wrongKind(std::string_view key, const std::string& what) const {
    warn(key, what);
    // With no store alive the warning is all that happens.
    if (SaveManager* store = SaveManager::InstanceIfExists()) store->noteDamagedValue(saveId_, std::string(key) + " " + what);
}

int RecordReader::getInt(std::string_view key) const {
    const engine::Json& v = engine::json::member(record_, key);
    const bool present = engine::json::has(record_, key);
    // Null is tested by itself because convertsToNumber accepts it for the sake of missing
    // members.
    if (present && (v.is_null() || !convertsToNumber(v))) wrongKind(key, "holds " + shown(v) + ", not a number; read as 0");
    return engine::json::asInt(v);
}

int RecordReader::getInt(std::string_view key, int lo, int hi) const {
    const engine::Json& v = engine::json::member(record_, key);
    int value = getInt(key);
    // A wrong kind read as 0 is held to the range too: with lo 1, a stored word is warned about
    // twice and gives 1.
    if (value < lo || value > hi) {
        const int held = value < lo ? lo : hi;
        warn(key, "holds " + shown(v) + ", outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                      std::to_string(held));
        return held;
    }
    return value;
}

bool RecordReader::getBool(std::string_view key) const {
    const engine::Json& v = engine::json::member(record_, key);
    if (engine::json::has(record_, key) && !convertsToBool(v)) wrongKind(key, "holds " + shown(v) + ", not a switch; read as false");
    return engine::json::asBool(v);
}

std::string RecordReader::getString(std::string_view key) const {
    const engine::Json& v = engine::json::member(record_, key);
    // Numbers and switches are not reported here, only null, arrays and objects.
    if (engine::json::has(record_, key) && (v.is_null() || v.is_array() || v.is_object()))
        wrongKind(key, "holds " + shown(v) + ", not a text; read as \"\"");
    return engine::json::asString(v);
}

}  // namespace game
