#pragma once
// Counts every allocation of the benchmark binary, so a benchmark can report allocations per
// frame. Include it in exactly one source file of a benchmark.
//
// To find where a frame allocates, a benchmark brackets its measured frames with
// AllocationStacks::record(true/false); with FD_ALLOC_STACKS=1 in the environment the call stack
// of each allocation made meanwhile is kept (up to a fixed number, without allocating) and
// AllocationStacks::print() writes them to stderr as raw addresses, e.g. for
//   FD_ALLOC_STACKS=1 bench_runner_frame --benchmark_filter=Hud 2>&1 | grep -o '(+0x[0-9a-f]*)' \
//     | tr -d '()' | addr2line -f -C -e bench_runner_frame
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

inline std::atomic<long long> g_allocations{0};
// A benchmark that drives the game from outside its frame (the bot reading the UI dump between
// frames, as a player looks at the screen) sets g_inGameFrame to tell the game's own allocations
// apart: those made while it answers true are counted in g_gameAllocations as well, and only
// those have their call stacks kept.
inline bool (*g_inGameFrame)() = nullptr;
inline std::atomic<long long> g_gameAllocations{0};

struct AllocationStacks {
    static constexpr int kDepth = 16, kMax = 2048;
    static inline bool enabled = false, recording = false;
    static inline void* frames[kMax][kDepth];
    static inline int depths[kMax];
    static inline int count = 0;

    static void record(bool on) {
        if (on && !enabled) {
            const char* env = std::getenv("FD_ALLOC_STACKS");
            enabled = env && *env == '1';
            void* warm[2];
            if (enabled) backtrace(warm, 2);  // loads the unwinder before anything is recorded
        }
        recording = on && enabled;
    }
    static void add(bool inGame) {
        if (!recording || count >= kMax || (g_inGameFrame && !inGame)) return;
        recording = false;  // backtrace must not recurse into a record
        depths[count] = backtrace(frames[count], kDepth);
        ++count;
        recording = true;
    }
    static void print() {
        for (int i = 0; i < count; ++i) {
            std::fprintf(stderr, "--- allocation %d\n", i);
            std::fflush(stderr);
            backtrace_symbols_fd(frames[i], depths[i], STDERR_FILENO);
        }
    }
};

void* operator new(std::size_t n) {
    ++g_allocations;
    const bool inGame = g_inGameFrame && g_inGameFrame();
    if (inGame) ++g_gameAllocations;
    AllocationStacks::add(inGame);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
