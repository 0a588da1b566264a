/*
 * Sorts what is on disk into four states for the save store, and provides the replacing and
 * renaming it needs around a write. read checks in stages, from file access through blank text and
 * JSON syntax to the shape of each record, and stops at the first failure. keepAside moves the
 * current file away under a name built by utcStamp.
 */
#include "game/persistence/SaveFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonRead.h"

namespace game {
namespace fs = std::filesystem;
namespace {
std::string errnoText() { return std::strerror(errno); }
}  // namespace

SaveFile::ReadResult SaveFile::read(const std::string& path) {
    ReadResult r;
    std::string text, problem;
    switch (engine::FileRead::read(path, kMaxBytes, text, problem)) {
        case engine::FileRead::Status::Missing: return r;
        case engine::FileRead::Status::Refused:
            r.state = State::Damaged;
            r.problem = "cannot be read (" + problem + ")";
            return r;
        case engine::FileRead::Status::Read: break;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        r.state = State::Empty;
        return r;
    }
    engine::Json doc;
    std::string error;
    if (!engine::json::parseUnique(text, doc, &error)) {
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
        if (!it->is_object()) {
            r.state = State::Damaged;
            r.problem = "holds a record \"" + it.key() + "\" that is not an object";
            // Moved only after the problem text is built, because the iterator's key belongs to
            // doc; the loop cannot go on after this.
            r.document = std::move(doc);  // the other records are still good to read
            return r;
        }
    }
    r.state = State::Loaded;
    r.document = std::move(doc);
    return r;
}

bool SaveFile::writeAtomically(const std::string& path, const std::string& text, std::string& reason) {
    return engine::AtomicFile::replace(path, text, reason);
}

bool SaveFile::keepAside(const std::string& path, int64_t utcMilliseconds, std::string& keptPath, std::string& reason) {
    const std::string base = path + ".corrupt-" + utcStamp(utcMilliseconds);
    std::error_code ec;
    keptPath = base;
    // Renaming onto an existing name could replace an earlier kept file, so taken names get -1, -2
    // and so on.
    for (int n = 1; fs::exists(keptPath, ec); ++n) keptPath = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), keptPath.c_str()) != 0) {
        reason = errnoText();
        return false;
    }
    // A false from here comes after the rename: the file already has its new name, in keptPath.
    return engine::AtomicFile::syncFolder(engine::AtomicFile::folderOf(path), reason);
}

std::string SaveFile::utcStamp(int64_t ms) {
    // Rounds down for times before 1970 too: -1 ms gives second -1, then day -1 with remainder
    // 86399, which is 23:59:59.
    int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    int64_t rem = secs - days * 86400;
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    int64_t z = days + 719468;
    // Eras are 400-year blocks of 146097 days, with years starting in March so that a leap day
    // comes last.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. For 1970-01-01, doy is 306, so mp is 10, d is 1 and m is 1,
    // and the year moves from 1969 to 1970 below.
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", static_cast<int>(y), static_cast<int>(m),
                  static_cast<int>(d), static_cast<int>(rem / 3600), static_cast<int>(rem % 3600 / 60),
                  static_cast<int>(rem % 60));
    return buf;
}

}  // namespace game
