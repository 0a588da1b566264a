#include "engine/platform/LogFile.h"

#include <unistd.h>

#include <filesystem>

#include "engine/platform/FileRead.h"
#include <system_error>

namespace engine {
namespace {
// Opened without blocking and only as a regular file: a FIFO or a device under the log's name
// must not hold up the game.
std::FILE* openAppending(const std::string& path, bool emptied) {
    std::string problem;
    const int fd = FileRead::openForAppend(path, problem);
    if (fd < 0) return nullptr;
    if (emptied && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) ::close(fd);
    return f;
}
}  // namespace

bool LogFile::open(const std::string& path, uint64_t maxBytes) {
    close();
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    maxBytes_ = maxBytes > 0 ? maxBytes : kDefaultMaxBytes;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    file_ = openAppending(path, false);
    if (!file_) return false;
    const auto existing = std::filesystem::file_size(path, ec);
    size_ = ec ? 0 : existing;
    sink_ = Log::addSink([this](LogLevel, const std::string& line) { write(line); });
    return true;
}

void LogFile::close() {
    if (sink_) Log::removeSink(sink_);
    sink_ = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void LogFile::write(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_) return;
    const uint64_t bytes = line.size() + 1;
    // A file that holds something and would pass the limit moves aside first; a single line longer
    // than the limit still goes into a file of its own.
    if (size_ > 0 && size_ + bytes > maxBytes_ && !rotate()) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
    size_ += bytes;
}

bool LogFile::rotate() {
    std::fclose(file_);
    std::error_code ec;
    std::filesystem::rename(path_, previousPath(path_), ec);
    // When the old file cannot move aside, it is started again rather than growing without end.
    file_ = openAppending(path_, static_cast<bool>(ec));
    size_ = 0;
    return file_ != nullptr;
}

}  // namespace engine
