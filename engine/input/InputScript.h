#pragma once
// Scripted input (headless runs, and windowed ones for screenshots): a JSON Lines file, one event a line:
//   {"frame": 12, "pointer": "down", "x": 540, "y": 400}
//   {"frame": 40, "key": "space", "action": "down"}
//   {"frame": 41, "text": "typed into the focused field"}
// Coordinates are pixels of the 1080x1920 screen, origin bottom-left; other screen sizes scale them.
// A recorded session (--record) starts with the seed and start time it ran with and ends with the
// frame it ended on:
//   {"seed": 1, "utc": "2026-12-23T10:00:00Z"}
//   {"frame": 2841, "end": true}
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputScript {
public:
    struct Event {
        long long frame = 0;
        bool isKey = false;
        PointerEvent::Kind pointer = PointerEvent::Kind::Move;
        Vec2 position{0, 0};
        Key key = Key::Space;
        bool down = true;
        std::string text;  // typed text (isKey false, text not empty)
    };

    // The last frame a script may name (the bound of --frames).
    static constexpr long long kMaxFrame = INT64_MAX / 2;

    // Parses the file; on a bad line answers false with `error` naming the file and line.
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, const std::string& name, std::string& error);
    // Queues the events of `frame` into the input state (call before running that frame).
    void feed(long long frame, InputState& input);
    const std::vector<Event>& events() const { return events_; }

    // What a recorded session's file says about its run (absent in hand-written scripts).
    bool hasSeed() const { return hasSeed_; }
    uint64_t seed() const { return seed_; }
    const std::string& utc() const { return utc_; }
    long long endFrame() const { return endFrame_; }  // 0: not given

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    bool hasSeed_ = false;
    uint64_t seed_ = 0;
    std::string utc_;
    long long endFrame_ = 0;
};

}  // namespace engine
