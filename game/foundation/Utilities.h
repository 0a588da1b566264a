#pragma once
// Shared helpers of the framework: wall-clock time, delayed calls, canvas lookups, a JSON text
// writer and an MD5 digest.
#include <functional>
#include <string>
#include <utility>

#include "engine/math/Math.h"
#include "engine/platform/Json.h"
#include "engine/time/Routine.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class Utilities {
public:
    // Milliseconds since 1970-01-01 00:00 UTC, whatever the time zone.
    static double SystemTimeInMilliseconds();

    // A routine that waits `time` seconds of game time and then runs `task`; start it on its host:
    //   startRoutine(Utilities::ExecuteAfterTime(0.5f, [this] { ... }));
    static engine::Routine ExecuteAfterTime(float time, std::function<void()> task);

    // The nearest canvas from `element` up through its parents (the element itself first), or none.
    static engine::Canvas* GetCanvas(engine::GameObject* element);
    // That canvas's camera when it is not an overlay canvas; none otherwise.
    static engine::GameObject* GetCanvasCamera(engine::GameObject* element);
    // The centre of `from` in the local coordinates of `to`, for placing an element over another
    // one on a different branch of the UI.
    static engine::Vec2 SwitchToRect(const engine::RectTransform& from, const engine::RectTransform& to);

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
