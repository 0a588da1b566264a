#pragma once
// What one level played by the autoplay bot came to; printed as one JSON line:
// {"level":L,"template":T,"result":"success"|"soft_fail"|"failed"|"timeout","judges":J,
//  "stack_at_finish":S,"dresses_at_finish":D,"knocked_off":K,"missed":M,"coins":N,"seconds":X}
#include <string>

namespace game {

struct LevelReport {
    int level = 0;           // 1-based level number
    int templateIndex = 0;   // which level template was played
    // The game's verdict ("success", "soft_fail", "failed"), or "timeout": the level did not end.
    std::string result = "failed";
    int judges = 0;          // dressed judges
    int stackAtFinish = 0;   // pieces in the stack (not the head) as it crossed the finish line
    int dressesAtFinish = 0; // of those, the dresses
    int knockedOff = 0;      // pieces knocked off by obstacles
    int missed = 0;          // pieces the stack went past without taking them
    int coins = 0;           // coins picked up on the track (paid into the balance on completion)
    double seconds = 0;      // game time from the level's start to its end

    std::string json() const;
    // The same for a person at a terminal: "Level 3: success, 12 judges dressed, ...".
    std::string summary() const;
};

}  // namespace game
