/*
 * Reads a JSON Lines input script into a list of events sorted by frame and plays it into an
 * InputState. Parsing clears what an earlier script left, then takes each line as a run header, an
 * end mark or an event. Feeding moves a cursor through the sorted list, so frames must be fed in
 * rising order; going back delivers nothing again until the next parse.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/FileRead.h"
#include "engine/platform/JsonRead.h"

namespace engine {

// A file that cannot be read leaves the previously parsed script in place, since only parse clears
// the members.
bool InputScript::load(const std::string& path, std::string& error) {
    std::string text, problem;
    if (FileRead::read(path, FileRead::kInputFileBytes, text, problem) != FileRead::Status::Read) {
        error = path + ": cannot read the input script: " + problem;
        return false;
    }
    return parse(text, path, error);
}

bool InputScript::parse(const std::string& text, const std::string& name, std::string& error) {
    events_.clear();
    next_ = 0;
    hasSeed_ = false;
    seed_ = 0;
    utc_.clear();
    endFrame_ = 0;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    // Answers false so that a failing branch can fill error and leave parse in one return. lineNo
    // counts blank lines too.
    auto bad = [&](const std::string& why) {
        error = name + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        Json j;
        if (std::string problem; !json::parse(line, j, &problem)) return bad("not valid JSON: " + problem);
        // A line with a frame is not a header, so a seed beside a frame is ignored. Headers may
        // stand anywhere, and a later one overwrites the values it repeats.
        if (j.is_object() && !j.contains("frame") && (j.contains("seed") || j.contains("utc"))) {
            if (j.contains("seed")) {
                if (!j["seed"].is_number_unsigned()) return bad("\"seed\" must be a whole number from 0 to 2^64-1");
                hasSeed_ = true;
                seed_ = j["seed"].get<uint64_t>();
            }
            if (j.contains("utc")) {
                if (!j["utc"].is_string()) return bad("\"utc\" must be a moment like \"2026-12-23T10:00:00Z\"");
                utc_ = j["utc"].get<std::string>();
            }
            continue;
        }
        if (!j.is_object() || !j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long long>() < 0)
            return bad("expected {\"frame\": N, ...} with N a whole number from 0");
        // The same bound as --frames: a script's end is a frame a run can reach.
        if (j["frame"].get<long long>() > kMaxFrame)
            return bad("\"frame\" must be at most " + std::to_string(kMaxFrame));
        Event e;
        e.frame = j["frame"].get<long long>();
        if (j.contains("end")) {
            if (!j["end"].is_boolean() || !j["end"].get<bool>()) return bad("\"end\" must be true");
            // With several end marks the latest frame counts: 300 and then 200 gives 300.
            endFrame_ = std::max(endFrame_, e.frame);
            continue;
        }
        if (j.contains("text")) {
            // feed tells text from pointer events by the text not being empty; an empty one would
            // go out as a pointer move to (0, 0).
            if (!j["text"].is_string() || j["text"].get<std::string>().empty()) return bad("\"text\" must be a non-empty string");
            e.text = j["text"].get<std::string>();
        } else if (j.contains("pointer")) {
            std::string kind = j["pointer"].is_string() ? j["pointer"].get<std::string>() : "";
            if (kind == "down") e.pointer = PointerEvent::Kind::Down;
            else if (kind == "move") e.pointer = PointerEvent::Kind::Move;
            else if (kind == "up") e.pointer = PointerEvent::Kind::Up;
            else return bad("\"pointer\" must be \"down\", \"move\" or \"up\"");
            if (!j.contains("x") || !j["x"].is_number() || !j.contains("y") || !j["y"].is_number())
                return bad("a pointer event needs numbers \"x\" and \"y\"");
            e.position = {j["x"].get<float>(), j["y"].get<float>()};
        } else if (j.contains("key")) {
            e.isKey = true;
            std::string k = j["key"].is_string() ? j["key"].get<std::string>() : "";
            if (!keyFromName(k, e.key)) return bad("\"key\" must be one of space, e, b, s, escape");
            std::string action = j.contains("action") && j["action"].is_string() ? j["action"].get<std::string>() : "";
            if (action != "down" && action != "up") return bad("\"action\" must be \"down\" or \"up\"");
            e.down = action == "down";
        } else {
            return bad("expected a \"pointer\", \"key\" or \"text\" event");
        }
        events_.push_back(e);
    }
    // feed stops at the first event of a later frame, so the list must be sorted. The sort is
    // stable to keep a down and an up of the same frame in file order.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return true;
}

// Positions are scaled by the screen size at the time of feeding, not of parsing: x 540 on a
// screen 720 wide becomes 360.
void InputScript::feed(long long frame, InputState& input) {
    // Events of frames that were skipped go out late, in order, rather than being lost.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const Event& e = events_[next_++];
        if (e.isKey) input.queueKey(e.key, e.down);
        else if (!e.text.empty()) input.queueText(e.text);
        else input.queuePointer(e.pointer, e.position * (input.screenSize / Vec2(1080, 1920)));  // to the screen's pixels
    }
}

}  // namespace engine
