#pragma once
// The log kept in a file: every line of every level, appended as written. When a line would take
// the file past its size limit, the file becomes FILE.1 (replacing the one before) and a new file
// starts, so a long-running game keeps at most twice the limit on disk.
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

class LogFile {
public:
    static constexpr uint64_t kDefaultMaxBytes = 1024 * 1024;

    LogFile() = default;
    ~LogFile() { close(); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Starts taking every log line into `path` (appending). Answers false when it cannot be opened.
    bool open(const std::string& path, uint64_t maxBytes = kDefaultMaxBytes);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    static std::string previousPath(const std::string& path) { return path + ".1"; }

private:
    void write(const std::string& line);
    bool rotate();

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t maxBytes_ = kDefaultMaxBytes;
    uint64_t size_ = 0;
    int sink_ = 0;
};

}  // namespace engine
