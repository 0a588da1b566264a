#pragma once
// The game binary run as its own process, for benchmarks of the whole program (launch, a headless
// screenshot): found next to the benchmarks' folder, its output thrown away.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// build/<type>/fabricdash, beside build/<type>/bench/; empty when it is not built.
inline std::string gameBinary() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto game = self.parent_path().parent_path() / "fabricdash";
    return std::filesystem::is_regular_file(game, ec) ? game.string() : std::string();
}

// Runs the binary with `args` and waits for it; false unless it exits with 0. `peakKb`, when
// given, receives its peak resident set.
inline bool runGame(const std::string& binary, const std::vector<std::string>& args, long* peakKb = nullptr) {
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (peakKb) *peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
