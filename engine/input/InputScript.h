#pragma once
// Scripted input (headless runs, and windowed ones for screenshots): a JSON Lines file, one event a line:
//   {"frame": 12, "pointer": "down", "x": 540, "y": 400}
//   {"frame": 40, "key": "space", "action": "down"}
// Coordinates are pixels of the 1080x1920 screen, origin bottom-left; other screen sizes scale them.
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
    };

    // Parses the file; on a bad line answers false with `error` naming the file and line.
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, const std::string& name, std::string& error);
    // Queues the events of `frame` into the input state (call before running that frame).
    void feed(long long frame, InputState& input);
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
};

}  // namespace engine
