#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/App.h"
#include "tests/platform/TempDir.h"

namespace {

// A desktop opener that notes its process id and ends at once, found first on PATH.
struct FakeOpener {
    TempDir dir;
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    FakeOpener() {
        dir.write("xdg-open", "#!/bin/sh\necho $$ >> \"" + dir.str() + "/pids\"\necho \"$1\" >> \"" + dir.str() + "/links\"\n");
        std::filesystem::permissions(dir.path / "xdg-open", std::filesystem::perms::owner_all);
        setenv("PATH", (dir.str() + ":" + oldPath).c_str(), 1);
        engine::App::setHeadless(false);
        engine::App::setOpenerEnabled(true);
    }
    ~FakeOpener() {
        setenv("PATH", oldPath.c_str(), 1);
        engine::App::setOpenerEnabled(false);
        engine::App::setHeadless(true);
    }
    // The process ids the opener wrote, waiting (up to `seconds`) until there are `n`.
    std::vector<int> pids(size_t n, int seconds) const {
        std::vector<int> out;
        for (int i = 0; i < seconds * 20 && out.size() < n; ++i) {
            out.clear();
            std::ifstream in(dir.path / "pids");
            for (int pid; in >> pid;) out.push_back(pid);
            if (out.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return out;
    }
};

// A finished child that nobody waited for stays in /proc as a zombie ('Z') until its parent ends.
bool reaped(int pid, int seconds) {
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    for (int i = 0; i < seconds * 20; ++i) {
        if (!std::filesystem::exists(stat)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

TEST(OpenLink, TheDesktopOpenerGetsTheLinkAndIsReapedWhenItEnds) {
    FakeOpener opener;
    ASSERT_TRUE(engine::App::openURL("https://example.com/a?b=1&c=$(x)"));
    ASSERT_TRUE(engine::App::openURL("market://details?id=com.example"));
    const std::vector<int> pids = opener.pids(2, 10);
    ASSERT_EQ(pids.size(), 2u) << "the opener did not run";
    for (int pid : pids) EXPECT_TRUE(reaped(pid, 10)) << "xdg-open " << pid << " is left defunct";
    std::ifstream in(opener.dir.path / "links");
    std::set<std::string> links;
    for (std::string line; std::getline(in, line);) links.insert(line);
    EXPECT_EQ(links, (std::set<std::string>{"https://example.com/a?b=1&c=$(x)", "market://details?id=com.example"}))
        << "each link reaches the opener as one argument, no shell";
}
