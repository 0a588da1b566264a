#include "engine/platform/Log.h"

#include <unistd.h>

#include "engine/platform/FileRead.h"

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool toStderr = true;
    LogLevel minStderr = LogLevel::Info;
    // Replaced whole when a sink comes or goes, so a line takes the current list under the lock
    // without copying it, and a sink may add or remove sinks (or log) while the list runs.
    using SinkList = std::vector<std::pair<int, Log::Sink>>;
    std::shared_ptr<const SinkList> sinks = std::make_shared<const SinkList>();
    int nextSink = 1;
    ~LogState() { if (file) std::fclose(file); }
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::shared_ptr<const LogState::SinkList> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.toStderr && level >= s.minStderr)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        if (s.file) {
            std::fprintf(s.file, "%.*s\n", static_cast<int>(text.size()), text.data());
            std::fflush(s.file);
        }
        if (s.sinks->empty()) return;
        sinks = s.sinks;
    }
    // One line buffer per nesting depth and thread, kept between lines: a sink that logs writes its
    // own line one level deeper instead of over the line the outer sinks still read.
    thread_local std::array<std::string, 4> buffers;
    thread_local std::size_t depth = 0;
    std::string deeper;
    std::string& line = depth < buffers.size() ? buffers[depth] : deeper;
    line.assign(text.data(), text.size());
    ++depth;
    for (const auto& [id, sink] : *sinks) sink(level, line);
    --depth;
}

bool Log::setFile(const std::string& path) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Without blocking, and a regular file only (a FIFO of that name must not hold up the game).
    std::string problem;
    const int fd = FileRead::openForAppend(path, problem);
    s.file = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (fd >= 0 && !s.file) ::close(fd);
    return s.file != nullptr;
}

void Log::setStderr(bool on) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().toStderr = on;
}

void Log::setMinimumStderrLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().minStderr = level;
}

int Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextSink++;
    auto list = std::make_shared<LogState::SinkList>(*s.sinks);
    list->emplace_back(id, std::move(sink));
    s.sinks = std::move(list);
    return id;
}

void Log::removeSink(int id) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto list = std::make_shared<LogState::SinkList>();
    for (const auto& entry : *s.sinks)
        if (entry.first != id) list->push_back(entry);
    s.sinks = std::move(list);
}

}  // namespace engine
