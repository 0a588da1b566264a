#pragma once
// Shared helpers of the framework: wall-clock time, delayed calls, canvas lookups, a JSON text
// writer and an MD5 digest.
#include <functional>
#include <string>
#include <utility>

#include "engine/platform/Json.h"
#include "engine/time/Routine.h"

namespace game {

class Utilities {
public:
    // Milliseconds since 1970-01-01 00:00 UTC, whatever the time zone.
    static double SystemTimeInMilliseconds();

    // A routine that waits `time` seconds of game time and then runs `task`; start it on its host:
    //   startRoutine(Utilities::ExecuteAfterTime(0.5f, [this] { ... }));
    static engine::Routine ExecuteAfterTime(float time, std::function<void()> task);

    template <class T>
    static void SwapValue(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }

    // Compact JSON-like text: maps in key order, lists, quoted texts (not escaped), true/false,
    // numbers in their default text form. With addQuoteEscapes every quote mark is written \".
    static std::string ConvertToJsonString(const engine::Json& data, bool addQuoteEscapes);

    // MD5 over the bytes of `input`, as lower-case hexadecimal.
    static std::string CalculateMD5Hash(const std::string& input);
};

}  // namespace game
