#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/Snapshots.h"

namespace {

struct Folder {
    std::filesystem::path path;
    explicit Folder(const std::vector<std::string>& files) {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("fd_snapshots_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
        for (const std::string& f : files) std::ofstream(path / f) << "x";
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

// A new game pointed at a folder of earlier snapshots numbers on after the highest one there.
TEST(Snapshots, NumberingContinuesAfterTheHighestSnapshotInTheFolder) {
    struct Case {
        std::vector<std::string> files;
        int highest;
    } cases[] = {
        {{}, 0},
        {{"snapshot-0001.png", "snapshot-0001.jsonl"}, 1},
        {{"snapshot-0003.png", "snapshot-0012.jsonl", "snapshot-0007.png"}, 12},  // a gap, a dump without picture
        {{"snapshot-0005.jsonl.tmp"}, 5},                                        // a dump cut off while written
        {{"snapshot-12345.png"}, 12345},                                          // past four digits
        {{"notes.txt", "snapshot-.png", "snapshot-00x1.png", "old-snapshot-0099.png", "shot-0050.png"}, 0},
    };
    for (const Case& c : cases) {
        Folder folder(c.files);
        EXPECT_EQ(Snapshots::highestNumber(folder.path.string()), c.highest) << (c.files.empty() ? "empty" : c.files[0]);
        Snapshots s;
        std::string why;
        EXPECT_TRUE(s.arm(folder.path.string(), why)) << why;
    }
    EXPECT_EQ(Snapshots::highestNumber("/nonexistent/fd_snapshots"), 0);
}
