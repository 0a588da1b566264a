/*
 * Writes a session as JSON lines: open() starts the file, capture() adds the events of a frame and
 * close() adds the end line. Without an open file capture() and close() do nothing, so the frame
 * loop can call them whether or not it records. The destructor closes a file left open but writes
 * no end line.
 */
#include "app/SessionRecorder.h"

#include <ctime>

#include "engine/input/Input.h"
#include "engine/platform/Json.h"
#include "engine/platform/Clock.h"

SessionRecorder::~SessionRecorder() {
    if (file_) std::fclose(file_);
}

bool SessionRecorder::open(const std::string& path, uint64_t seed, const std::string& utc) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    std::fprintf(file_, "{\"seed\":%llu,\"utc\":\"%s\"}\n", static_cast<unsigned long long>(seed), utc.c_str());
    std::fflush(file_);
    return true;
}

void SessionRecorder::capture(long long frame, const engine::InputState& input) {
    if (!file_) return;
    // In a 540x960 window the factor is 2 on both axes, so a pointer at (270, 480) is written as
    // (540, 960).
    const engine::Vec2 toReference = engine::Vec2(1080, 1920) / input.screenSize;
    // Indexed by the number of the event's kind, so the order must match that enum.
    static const char* const kinds[] = {"down", "move", "up"};
    bool wrote = false;
    for (const engine::PointerEvent& e : input.queuedPointer()) {
        const engine::Vec2 p = e.position * toReference;
        // Nine significant digits are enough to read a float back unchanged.
        std::fprintf(file_, "{\"frame\":%lld,\"pointer\":\"%s\",\"x\":%.9g,\"y\":%.9g}\n", frame,
                     kinds[static_cast<int>(e.kind)], p.x, p.y);
        wrote = true;
    }
    for (const engine::KeyEvent& k : input.queuedKeys()) {
        std::fprintf(file_, "{\"frame\":%lld,\"key\":\"%s\",\"action\":\"%s\"}\n", frame, engine::keyName(k.key),
                     k.down ? "down" : "up");
        wrote = true;
    }
    if (!input.queuedText().empty()) {
        // Typed text may hold quotes or line breaks, so the JSON library escapes it, and broken
        // UTF-8 is replaced instead of throwing.
        engine::Json line = {{"frame", frame}, {"text", input.queuedText()}};
        std::fprintf(file_, "%s\n", line.dump(-1, ' ', false, engine::Json::error_handler_t::replace).c_str());
        wrote = true;
    }
    // Kept on disk as it happens: a session that crashes still leaves its input behind.
    if (wrote) std::fflush(file_);
}

void SessionRecorder::close(long long lastFrame) {
    if (!file_) return;
    std::fprintf(file_, "{\"frame\":%lld,\"end\":true}\n", lastFrame);
    std::fclose(file_);
    // Keeps the destructor from closing the file a second time.
    file_ = nullptr;
}

std::string SessionRecorder::startTime(const std::string& given) {
    if (!given.empty()) return given;
    const std::time_t now = static_cast<std::time_t>(engine::Clock::nowUtcMilliseconds() / 1000);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
