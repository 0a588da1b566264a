/*
 * Writes an input script while the session runs: open puts down the seed line, capture adds the
 * events queued for each frame, and close adds the end line. Writes report to check, which
 * remembers the first failure in failed_ until close returns the verdict. Without an open file
 * capture and close do nothing, so a run without --record can call them all the same.
 */
#include "app/SessionRecorder.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/input/Input.h"
#include "engine/platform/Json.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

// For a run that returns early: the file is closed without an end line.
SessionRecorder::~SessionRecorder() {
    if (file_) std::fclose(file_);
}

bool SessionRecorder::open(const std::string& path, uint64_t seed, const std::string& utc) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    path_ = path;
    failed_ = false;
    // The flush brings out a full disk now; fprintf alone may only fill the buffer.
    check(std::fprintf(file_, "{\"seed\":%llu,\"utc\":\"%s\"}\n", static_cast<unsigned long long>(seed), utc.c_str()) >= 0 &&
          std::fflush(file_) == 0);
    return !failed_;
}

void SessionRecorder::capture(long long frame, const engine::InputState& input) {
    if (!file_) return;
    // Scales each axis by itself: in a 540x960 window the factor is (2, 2), so a press at (270,
    // 480) is written as (540, 960).
    const engine::Vec2 toReference = engine::Vec2(1080, 1920) / input.screenSize;
    // Indexed by the event's kind, so the order must match that enum.
    static const char* const kinds[] = {"down", "move", "up"};
    bool wrote = false;
    for (const engine::PointerEvent& e : input.queuedPointer()) {
        const engine::Vec2 p = e.position * toReference;
        check(std::fprintf(file_, "{\"frame\":%lld,\"pointer\":\"%s\",\"x\":%.9g,\"y\":%.9g}\n", frame,
                           kinds[static_cast<int>(e.kind)], p.x, p.y) >= 0);
        wrote = true;
    }
    for (const engine::KeyEvent& k : input.queuedKeys()) {
        check(std::fprintf(file_, "{\"frame\":%lld,\"key\":\"%s\",\"action\":\"%s\"}\n", frame, engine::keyName(k.key),
                           k.down ? "down" : "up") >= 0);
        wrote = true;
    }
    if (!input.queuedText().empty()) {
        // Typed text may hold quotes or line breaks; Json escapes them to keep one event on one
        // line, and replaces broken UTF-8 instead of throwing.
        engine::Json line = {{"frame", frame}, {"text", input.queuedText()}};
        check(std::fprintf(file_, "%s\n", line.dump(-1, ' ', false, engine::Json::error_handler_t::replace).c_str()) >= 0);
        wrote = true;
    }
    // Kept on disk as it happens: a session that crashes still leaves its input behind.
    if (wrote) check(std::fflush(file_) == 0);
}

void SessionRecorder::check(bool ok) {
    // Only the first failure is logged. errno is read below, so call this straight after the
    // write.
    if (ok || failed_) return;
    failed_ = true;
    engine::Log::error("--record: cannot write " + path_ + ": " + std::strerror(errno) + "; the recording is incomplete");
}

bool SessionRecorder::close(long long lastFrame) {
    if (!file_) return true;
    check(std::fprintf(file_, "{\"frame\":%lld,\"end\":true}\n", lastFrame) >= 0 && std::fflush(file_) == 0);
    check(std::fclose(file_) == 0);
    // The stream is gone even when fclose fails; clearing the pointer keeps the destructor from
    // closing it twice.
    file_ = nullptr;
    return !failed_;
}

std::string SessionRecorder::startTime(const std::string& given) {
    if (!given.empty()) return given;
    // Milliseconds are cut to whole seconds, the finest step the text format has.
    const std::time_t now = static_cast<std::time_t>(engine::Clock::nowUtcMilliseconds() / 1000);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
