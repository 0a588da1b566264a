#pragma once
// The engine log: information, warning and error lines to stderr and, when set, to a file.
// A line is written exactly as the caller wrote it (no decoration), so logs can be searched for
// the game's own messages; sinks receive the level too (tests read them).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    // Also write every line to this file (appending). Answers false when it cannot be opened.
    static bool setFile(const std::string& path);
    static void setStderr(bool on);
    static void setMinimumStderrLevel(LogLevel level);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int addSink(Sink sink);
    static void removeSink(int id);
};

}  // namespace engine
