/*
 * Writes a file through a temporary neighbour and cleans up such neighbours later. The order
 * inside replace() carries the guarantee: write, flush, close, rename, then flush the folder
 * through syncFolder(). removeLeftovers() relies on the name pattern that replace() gives its
 * temporary files, so the two must change together.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string errnoText() { return std::strerror(errno); }
}  // namespace

std::string AtomicFile::folderOf(const std::string& path) {
    fs::path p(path);
    // A bare name such as "save.json" has no parent path and lies in the current folder.
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

bool AtomicFile::syncFolder(const std::string& folder, std::string& reason) {
    const std::string name = folder.empty() ? "." : folder;
    int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot open the folder " + name + ": " + errnoText();
        return false;
    }
    // Some file systems cannot flush a folder (EINVAL); their renames are as durable as they get.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) reason = "cannot flush the folder " + name + ": " + errnoText();
    ::close(fd);
    return ok;
}

bool AtomicFile::replace(const std::string& path, const std::string& text, std::string& reason) {
    // A name of this process and write alone, so no other writer can replace or remove it.
    static std::atomic<unsigned> counter{0};
    // For save.json in process 4321 the first name is save.json.tmp-4321-1. Being in the same
    // folder keeps the rename within one file system.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "cannot create " + temp + ": " + errnoText();
        return false;
    }
    auto fail = [&](const std::string& what, bool open) {
        // The error text is taken first, since close and unlink may change errno. `open` is false
        // once close has been tried, so the descriptor is not closed twice.
        reason = what + " " + temp + ": " + errnoText();
        if (open) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write", true);
        }
        done += static_cast<size_t>(n);
    }
    // The text must be on disk before the rename; otherwise a power loss could leave the new name
    // with missing content.
    if (::fsync(fd) != 0) return fail("cannot flush", true);
    if (::close(fd) != 0) return fail("cannot close", false);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        reason = "cannot replace " + path + ": " + errnoText();
        ::unlink(temp.c_str());
        return false;
    }
    std::string why;
    if (!syncFolder(folderOf(path), why)) {
        // The new text is already in place here: false means only that the rename may not survive
        // a power loss.
        reason = path + " was replaced, but " + why;
        return false;
    }
    return true;
}

int AtomicFile::removeLeftovers(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    int removed = 0;
    // An error, such as a missing folder, ends the loop and the count so far is returned.
    for (fs::directory_iterator it(folderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        std::error_code gone;
        if (fs::remove(it->path(), gone)) ++removed;
    }
    return removed;
}

}  // namespace engine
