#pragma once
// Lenient reading and safe parsing/writing of JSON nodes, for the save document, content tables and
// web answers. Nothing here throws.
//
// Reading a member `key` of `node` (`node` need not be an object; anything else reads as missing):
// - getInt / getLong: integer numbers as they are (clamped to the type's range); floating numbers
//   truncated toward zero; true/false as 1/0; a string holding a number ("12", " 7 ", "3.9", "-2e2")
//   as that number (truncated); anything else (missing, null, other strings, arrays, objects) as 0.
// - getFloat / getDouble: numbers as they are; true/false as 1/0; a numeric string as its number;
//   anything else as 0.
// - getBool: booleans as they are; numbers as "not zero"; the strings "true"/"false" (any case) and
//   numeric strings ("1", "0") as their meaning; anything else as false.
// - getString: strings as they are; integers in decimal ("12"); floating numbers in the shortest
//   text that reads back the same ("1.5"); booleans as "true"/"false"; anything else as "".
// - getArray / getObject: the member when it has that type, else an empty array / object.
// The as* forms apply the same rules to a node itself.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/FileRead.h"
#include "engine/platform/Json.h"

namespace engine::json {

// Deeper documents are refused by parse(): writing or freeing them would recurse too deep.
inline constexpr int kMaxDepth = 256;

// The member `key` of `node`, or a null node when `node` is no object or lacks the member.
const Json& member(const Json& node, std::string_view key);
bool has(const Json& node, std::string_view key);

int asInt(const Json& v);
int64_t asLong(const Json& v);
float asFloat(const Json& v);
double asDouble(const Json& v);
bool asBool(const Json& v);
std::string asString(const Json& v);
// A number, or a string holding a decimal number (the strings asInt/asDouble convert).
bool isNumeric(const Json& v);

inline int getInt(const Json& node, std::string_view key) { return asInt(member(node, key)); }
inline int64_t getLong(const Json& node, std::string_view key) { return asLong(member(node, key)); }
inline float getFloat(const Json& node, std::string_view key) { return asFloat(member(node, key)); }
inline double getDouble(const Json& node, std::string_view key) { return asDouble(member(node, key)); }
inline bool getBool(const Json& node, std::string_view key) { return asBool(member(node, key)); }
inline std::string getString(const Json& node, std::string_view key) { return asString(member(node, key)); }
const Json& getArray(const Json& node, std::string_view key);
const Json& getObject(const Json& node, std::string_view key);

// An object whose member names are decimal integers, as a map of those integers to the members'
// string values (lenient, as getString). Members whose name is not a whole decimal int are skipped.
std::map<int, std::string> toIntStringMap(const Json& object);

// Parses `text`; answers false (and says why in `error` when given) for malformed text, text
// with anything but white space after the value, or nesting deeper than kMaxDepth. A key given
// twice in one object keeps its last value.
bool parse(std::string_view text, Json& out, std::string* error = nullptr);
std::optional<Json> parse(std::string_view text);
// The same, but a key given twice in one object is refused (documents this program wrote never
// hold one, so such a document was changed by someone else).
bool parseUnique(std::string_view text, Json& out, std::string* error = nullptr);

// Reads (FileRead: never blocking, regular files only, at most `maxBytes`) and parses a whole file;
// answers false when it cannot be read or parsed.
bool parseFile(const std::string& path, Json& out, std::string* error = nullptr,
               size_t maxBytes = FileRead::kContentFileBytes);

// Compact JSON text (no indentation or line breaks). Invalid UTF-8 inside strings is replaced by
// U+FFFD instead of failing.
std::string write(const Json& node);

}  // namespace engine::json
