#include "engine/platform/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool toStderr = true;
    LogLevel minStderr = LogLevel::Info;
    std::map<int, Log::Sink> sinks;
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
    std::map<int, Sink> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.toStderr && level >= s.minStderr)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        if (s.file) {
            std::fprintf(s.file, "%.*s\n", static_cast<int>(text.size()), text.data());
            std::fflush(s.file);
        }
        if (s.sinks.empty()) return;
        sinks = s.sinks;
    }
    std::string line(text);
    for (auto& [id, sink] : sinks) sink(level, line);
}

bool Log::setFile(const std::string& path) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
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
    std::lock_guard<std::mutex> lock(state().mutex);
    int id = state().nextSink++;
    state().sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sinks.erase(id);
}

}  // namespace engine
