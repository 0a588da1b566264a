/*
 * Small stateless helpers. The less plain ones walk up the scene tree to find a canvas, turn a
 * JSON value into text by recursion, and reduce text to ASCII before hashing it.
 */
#include "game/foundation/Utilities.h"

#include "engine/platform/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Md5.h"

namespace game {

double Utilities::SystemTimeInMilliseconds() { return static_cast<double>(engine::Clock::nowUtcMilliseconds()); }

// Both arguments are taken by value, so they live in the routine until the wait is over.
engine::Routine Utilities::ExecuteAfterTime(float time, std::function<void()> task) {
    co_await engine::WaitForSeconds(time);
    // Calling an empty std::function would throw.
    if (task) task();
}

engine::Canvas* Utilities::GetCanvas(engine::GameObject* element) {
    for (engine::GameObject* g = element; g; g = g->parent())
        if (auto* canvas = g->getComponent<engine::Canvas>()) return canvas;
    return nullptr;
}

engine::GameObject* Utilities::GetCanvasCamera(engine::GameObject* element) {
    engine::Canvas* canvas = GetCanvas(element);
    // Null can mean no canvas, an overlay canvas or a canvas with no camera set; the result does
    // not tell which.
    if (!canvas || canvas->renderMode == engine::Canvas::RenderMode::Overlay) return nullptr;
    return canvas->worldCamera.get();
}

engine::Vec2 Utilities::SwitchToRect(const engine::RectTransform& from, const engine::RectTransform& to) {
    return engine::RectTransform::centerInSpaceOf(from, to);
}

// The flag is handed down to every nested value: {"a":[1,true]} comes out unchanged without it and
// as {\"a\":[1,true]} with it.
std::string Utilities::ConvertToJsonString(const engine::Json& data, bool addQuoteEscapes) {
    const char* quote = addQuoteEscapes ? "\\\"" : "\"";
    if (data.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (!first) s += ",";
            first = false;
            s += quote + it.key() + quote + ":" + ConvertToJsonString(it.value(), addQuoteEscapes);
        }
        return s + "}";
    }
    if (data.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < data.size(); ++i) {
            if (i) s += ",";
            s += ConvertToJsonString(data[i], addQuoteEscapes);
        }
        return s + "]";
    }
    if (data.is_string()) return quote + data.get<std::string>() + quote;
    if (data.is_boolean()) return data.get<bool>() ? "true" : "false";
    return data.dump();
}

std::string Utilities::CalculateMD5Hash(const std::string& input) {
    // ASCII bytes: every character outside ASCII counts as one '?'.
    std::string ascii;
    ascii.reserve(input.size());
    for (unsigned char c : input) {
        // Bytes 0x80 to 0xBF continue a UTF-8 character and are dropped; its lead byte gives the
        // '?'. So "né", bytes 6E C3 A9, is hashed as "n?".
        if (c < 0x80) ascii += static_cast<char>(c);
        else if (c >= 0xC0) ascii += '?';
    }
    return Md5::hex(ascii);
}

}  // namespace game
