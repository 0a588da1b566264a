/*
 * Reads, replaces and sets aside a file given by its path, and reports failure through results and
 * reason texts. Reading sorts the file into missing, empty, loaded or damaged. Writing fills a
 * temporary file and flushes it before a rename puts it in place. Both operations that rename
 * flush the folder afterwards. The counter for temporary names is the only state kept between
 * calls.
 */
#include "game/persistence/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/JsonRead.h"

namespace game {
namespace fs = std::filesystem;
namespace {

// Describes the current errno, so callers build their reason before close or unlink can overwrite
// it.
std::string errnoText() { return std::strerror(errno); }

// Flushes a folder's entry list, so a rename inside it survives a power loss.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Not reported: the rename has already happened by now, and only its survival of a power loss
    // is left open.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string folderOf(const std::string& path) {
    fs::path p(path);
    // A bare name such as save.json has no parent path; its folder is the current one.
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

}  // namespace

SaveFile::ReadResult SaveFile::read(const std::string& path) {
    ReadResult r;
    std::error_code ec;
    // Given ec, exists answers false instead of throwing, and r still has its default state,
    // Missing.
    if (!fs::exists(path, ec)) return r;
    std::ifstream in(path, std::ios::binary);
    // On some platforms a folder opens as a stream without an error, so it is tested for
    // separately.
    if (!in || fs::is_directory(path, ec)) {
        r.state = State::Damaged;
        r.problem = "cannot be read";
        return r;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // Tested before parsing, which would otherwise report a blank file as invalid JSON and so as
    // Damaged.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        r.state = State::Empty;
        return r;
    }
    engine::Json doc;
    std::string error;
    if (!engine::json::parse(text, doc, &error)) {
        r.state = State::Damaged;
        r.problem = "is not valid JSON (" + error + ")";
        return r;
    }
    if (!doc.is_object()) {
        r.state = State::Damaged;
        r.problem = "does not hold a JSON object";
        return r;
    }
    // Every manager keeps an object; anything else under a record's id was not written by us.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // The first bad record ends the scan, so `problem` names that one even when more follow.
        if (!it->is_object()) {
            r.state = State::Damaged;
            r.problem = "holds a record \"" + it.key() + "\" that is not an object";
            r.document = std::move(doc);  // the other records are still good to read
            return r;
        }
    }
    r.state = State::Loaded;
    r.document = std::move(doc);
    return r;
}

// The flush has to come before the rename, or a power loss could leave the new name on a file
// whose data never reached the disk. Once the temporary file exists, each failing step removes it
// and leaves the old file in place.
bool SaveFile::writeAtomically(const std::string& path, const std::string& text, std::string& reason) {
    // A name of this process and write alone, so no other writer can replace or remove it.
    static unsigned counter = 0;
    const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    // O_EXCL makes the open fail when the name is taken, so a leftover file is not written into.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "cannot create " + temp + ": " + errnoText();
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the loop goes on from `done`. EINTR means a
        // signal came before anything was written, and the same part is tried again.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = "cannot write " + temp + ": " + errnoText();
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        reason = "cannot flush " + temp + ": " + errnoText();
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        reason = "cannot close " + temp + ": " + errnoText();
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        reason = "cannot replace " + path + ": " + errnoText();
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

bool SaveFile::keepAside(const std::string& path, int64_t utcMilliseconds, std::string& keptPath, std::string& reason) {
    const std::string base = path + ".corrupt-" + utcStamp(utcMilliseconds);
    std::error_code ec;
    keptPath = base;
    // The stamp counts whole seconds, so a second file kept within one second gets "-1" and a
    // third "-2"; rename would otherwise replace the earlier one.
    for (int n = 1; fs::exists(keptPath, ec); ++n) keptPath = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), keptPath.c_str()) != 0) {
        reason = errnoText();
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

std::string SaveFile::utcStamp(int64_t ms) {
    // Division truncates toward zero, so negative values are shifted first to round down: -1 ms
    // gives -1000 / 1000 = -1 s, not 0.
    int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    int64_t rem = secs - days * 86400;
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    int64_t z = days + 719468;
    // An era is 400 years, or 146097 days. Years start on 1 March here, which puts the leap day
    // last.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // For 1970-01-01, z = 719468 gives era 4, doe 135080, yoe 369 and doy 306; mp is then 1532 /
    // 153 = 10, so d = 1 and m = 1.
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before: 1969 becomes 1970 in that
    // example.
    if (m <= 2) ++y;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", static_cast<int>(y), static_cast<int>(m),
                  static_cast<int>(d), static_cast<int>(rem / 3600), static_cast<int>(rem % 3600 / 60),
                  static_cast<int>(rem % 60));
    return buf;
}

}  // namespace game
