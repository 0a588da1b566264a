/*
 * Turns SIGUSR1 into numbered pictures and UI dumps. The handler only raises a counter, and
 * take(), called after a drawn frame, clears it and does the file work outside the handler. The
 * counter is global because a signal handler is given no object.
 */
#include "app/Snapshots.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/ui/UiDump.h"
#include "engine/window/Screenshot.h"

namespace {

volatile std::sig_atomic_t g_requests = 0;

extern "C" void onSnapshotSignal(int) { g_requests = g_requests + 1; }

}  // namespace

bool Snapshots::arm(const std::string& dir, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The folder itself is checked, because create_directories() also answers false when it exists
    // already.
    if (!std::filesystem::is_directory(dir, ec)) {
        why = "--snapshot-dir: cannot make the folder " + dir;
        return false;
    }
    dir_ = dir;
#ifdef SIGUSR1
    std::signal(SIGUSR1, onSnapshotSignal);
#endif
    return true;
}

void Snapshots::take(const engine::World& world, const engine::RenderSurface& surface) {
    if (dir_.empty() || g_requests == 0) return;
    g_requests = 0;  // requests that arrive together share one snapshot
    char name[32];
    // Counted before anything is written, so a failed snapshot leaves a gap in the numbers.
    std::snprintf(name, sizeof name, "snapshot-%04d", ++count_);
    const std::filesystem::path base = std::filesystem::path(dir_) / name;
    const std::string png = base.string() + ".png", dump = base.string() + ".jsonl";
    // Without a picture no dump is written, so a dump never appears alone.
    if (!engine::Screenshot::writePng(png, engine::Screenshot::capture(surface))) return;
    if (!engine::UiDump::writeFile(world, dump + ".tmp")) {
        engine::Log::error("Cannot write the UI dump " + dump);
        return;
    }
    std::error_code ec;
    std::filesystem::rename(dump + ".tmp", dump, ec);
    if (ec) engine::Log::error("Cannot write the UI dump " + dump + ": " + ec.message());
}
