#pragma once
// --snapshot-dir DIR: while a window plays, each SIGUSR1 the process gets makes the next frame
// write its UI dump and its picture, DIR/snapshot-0001.jsonl and DIR/snapshot-0001.png, numbered
// on from the highest number already in DIR (1 in an empty folder), so no picture is overwritten. The dump is written last (under a temporary name, then renamed), so a tool that waits
// for it finds both complete. Scripts and tests use it to find controls the way a player sees them.
#include <string>

namespace engine {
class RenderSurface;
class World;
}  // namespace engine

class Snapshots {
public:
    // Starts taking requests. Answers false (with the reason in `why`) when DIR cannot be made.
    bool arm(const std::string& dir, std::string& why);
    // Writes a snapshot of the frame just drawn if one was asked for (before present()).
    void take(const engine::World& world, const engine::RenderSurface& surface);
    // The highest NNNN of the DIR/snapshot-NNNN.* files there, 0 when there is none.
    static int highestNumber(const std::string& dir);

private:
    std::string dir_;
    int count_ = 0;
};
