/*
 * Implements the stateless helpers for time, delayed calls, JSON text and hashing.
 */
#include "game/services/Utilities.h"

#include "engine/platform/Clock.h"
#include "game/services/Md5.h"

namespace game {

double Utilities::SystemTimeInMilliseconds() { return static_cast<double>(engine::Clock::nowUtcMilliseconds()); }

engine::Routine Utilities::ExecuteAfterTime(float time, std::function<void()> task) {
    co_await engine::WaitForSeconds(time);
    // Calling an empty std::function would throw, so an empty task just ends the routine.
    if (task) task();
}

// Recurses through objects and arrays. {"a":[1,true]} keeps that form, or becomes {\"a\":[1,true]}
// with addQuoteEscapes. Numbers and null fall through to dump.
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
    // In UTF-8 a lead byte (0xC0 and up) yields the '?' and continuation bytes (0x80 to 0xBF)
    // yield nothing. "é" is C3 A9 and gives one '?', so texts that differ only in such characters
    // share a digest.
    for (unsigned char c : input) {
        if (c < 0x80) ascii += static_cast<char>(c);
        else if (c >= 0xC0) ascii += '?';
    }
    return Md5::hex(ascii);
}

}  // namespace game
