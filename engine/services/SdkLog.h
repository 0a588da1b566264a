#pragma once
// The desktop stand-in for the outside SDKs' reporting: every SDK call becomes one compact JSON line
// in <persistent data folder>/analytics.jsonl, so a player or a test sees exactly what the game
// reported. Lines start with "sdk" and "call"; the file is opened, appended and closed per line, so
// a crash loses nothing already reported. A failed write is logged as an error, never thrown.
#include <string>
#include <vector>

#include "engine/platform/Json.h"

namespace engine {

class SdkLog {
public:
    // Appends one line {"sdk":sdk,"call":call, ...fields in their order}. Answers false when the
    // line could not be written.
    static bool write(const std::string& sdk, const std::string& call, const Json& fields = Json::object());

    static std::string path();  // <persistent data folder>/analytics.jsonl
    // Every line of the file, parsed (lines that do not parse are skipped); for tests and tools.
    static std::vector<Json> readAll();
};

}  // namespace engine
