#pragma once
// --record: writes a session's input as an input script that a headless run plays again frame for
// frame. The first line holds the seed and the start time of the wall clock, then one line per
// pointer, key and text event with the frame that took it, and last the frame the session ended on.
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {
class InputState;
}

class SessionRecorder {
public:
    SessionRecorder() = default;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;
    ~SessionRecorder();

    // Opens `path` and writes the seed and start time. Answers false when it cannot be written.
    bool open(const std::string& path, uint64_t seed, const std::string& utc);
    bool isOpen() const { return file_ != nullptr; }
    // Writes what `input` has queued for `frame`; call right before running that frame.
    // Positions become pixels of the 1080x1920 reference screen, as input scripts have them.
    void capture(long long frame, const engine::InputState& input);
    // Writes the frame the session ended on and closes the file. Answers false when any line of
    // the recording could not be written (the log says so at the first failure).
    bool close(long long lastFrame);
    // The start time a recorded session pins the wall clock to: `given` (--utc), else now.
    static std::string startTime(const std::string& given);

private:
    void check(bool ok);

    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};
