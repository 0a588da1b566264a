/*
 * Turns a signal into files in two steps: the handler only counts requests, and take, called once
 * for each drawn frame, sees the count and writes the picture and the UI dump. The count is global
 * because a signal handler has no object to reach. arm has to come first: until it sets dir_, take
 * does nothing.
 */
#include "app/Snapshots.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/ui/UiDump.h"
#include "engine/window/Screenshot.h"

namespace {

volatile std::sig_atomic_t g_requests = 0;

// Just a count, since writing files is not allowed inside a signal handler.
extern "C" void onSnapshotSignal(int) { g_requests = g_requests + 1; }

}  // namespace

bool Snapshots::arm(const std::string& dir, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // This test decides, not the result of create_directories, so a folder that already exists is
    // fine.
    if (!std::filesystem::is_directory(dir, ec)) {
        why = "--snapshot-dir: cannot make the folder " + dir;
        return false;
    }
    dir_ = dir;
    count_ = highestNumber(dir);  // a new game in the same folder adds to the pictures there
#ifdef SIGUSR1
    std::signal(SIGUSR1, onSnapshotSignal);
#endif
    return true;
}

int Snapshots::highestNumber(const std::string& dir) {
    int highest = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string stem = "snapshot-";
        if (name.rfind(stem, 0) != 0) continue;
        const size_t dot = name.find('.', stem.size());
        const std::string digits = name.substr(stem.size(), dot == std::string::npos ? std::string::npos : dot - stem.size());
        // Nine digits at most keep stoi within int. snapshot-0012.jsonl.tmp counts as 12, because
        // the digits end at the first dot.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        highest = std::max(highest, std::stoi(digits));
    }
    return highest;
}

void Snapshots::take(const engine::World& world, const engine::RenderSurface& surface) {
    if (dir_.empty() || g_requests == 0) return;
    // Cleared before the writing starts, so a signal that comes during it gets a snapshot of a
    // later frame.
    g_requests = 0;  // requests that arrive together share one snapshot
    char name[32];
    // The number is used up even if the writing fails. Four digits are a minimum: 10000 is written
    // in full.
    std::snprintf(name, sizeof name, "snapshot-%04d", ++count_);
    const std::filesystem::path base = std::filesystem::path(dir_) / name;
    const std::string png = base.string() + ".png", dump = base.string() + ".jsonl";
    // Without a picture no dump is written, so a dump under its final name means the picture is
    // there.
    if (!engine::Screenshot::writePng(png, engine::Screenshot::capture(surface))) return;
    if (!engine::UiDump::writeFile(world, dump + ".tmp")) {
        engine::Log::error("Cannot write the UI dump " + dump);
        return;
    }
    std::error_code ec;
    std::filesystem::rename(dump + ".tmp", dump, ec);
    if (ec) engine::Log::error("Cannot write the UI dump " + dump + ": " + ec.message());
}
