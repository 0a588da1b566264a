/*
 * Joins tag and message into one line, writes it to the engine log and copies it to the scene
 * Logger's on-screen text when there is one. A second path starts in the engine itself: Awake
 * registers a sink, and error lines about failed routines go from there to the same append. Both
 * paths end in append, which adds the colour and drops lines from other threads.
 */
#include "game/foundation/Logger.h"

#include <cmath>
#include <cstdio>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/time/World.h"

namespace game {

FD_COMPONENT(Logger);

namespace {
// The engine reports a failed routine (the engine's form of an uncaught exception) with this start.
constexpr std::string_view kFailurePrefix = "[Routine] A routine failed";
}  // namespace

void Logger::visit(engine::Fields& f) {
    f("logText", logText);
    f("enableTextColor", enableTextColor);
    f("warningColor", warningColor);
    f("errorColor", errorColor);
}

std::string Logger::format(std::string_view tag, std::string_view message) {
    std::string line;
    // The extra 3 are the two brackets and the space.
    line.reserve(tag.size() + message.size() + 3);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    return line;
}

void Logger::Log(std::string_view tag, std::string_view message) { write(engine::LogLevel::Info, tag, message); }
void Logger::LogWarning(std::string_view tag, std::string_view message) { write(engine::LogLevel::Warning, tag, message); }
void Logger::LogError(std::string_view tag, std::string_view message) { write(engine::LogLevel::Error, tag, message); }

Logger* Logger::instance() {
    if (Logger* l = instance_.get()) return l;
    if (!engine::World::exists()) return nullptr;
    // The result is not stored: until an Awake registers a Logger, each line searches the scene
    // again.
    return engine::World::current().findObjectOfType<Logger>();
}

void Logger::write(engine::LogLevel level, std::string_view tag, std::string_view message) {
    const std::string line = format(tag, message);
    engine::Log::write(level, line);
    if (Logger* l = instance()) l->append(level, line);
}

void Logger::Awake() {
    Logger* current = instance_.get();
    // A second Logger adds no sink, and since its listening_ stays false, its OnDestroy removes
    // none.
    if (current && current != this) {
        engine::Log::warning("[Logger] There is more than one Logger in the scene.");
        return;
    }
    instance_ = this;
    mainThread_ = std::this_thread::get_id();
    sink_ = engine::Log::addSink([this](engine::LogLevel level, const std::string& line) { onEngineLine(level, line); });
    listening_ = true;
}

void Logger::OnDestroy() {
    if (listening_) engine::Log::removeSink(sink_);
    listening_ = false;
}

void Logger::onEngineLine(engine::LogLevel level, const std::string& line) {
    // Only failures are taken from the engine's stream; tagged lines were mirrored when written.
    if (level != engine::LogLevel::Error || line.compare(0, kFailurePrefix.size(), kFailurePrefix) != 0) return;
    append(engine::LogLevel::Error, line);
}

// Eight hex digits in RGBA order, with each channel clamped to 0..1 first: (1, 0.5, 0, 1) gives
// FF8000FF, since 127.5 rounds up to 128.
std::string Logger::colorHex(const engine::Color& c) {
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)); };
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

void Logger::append(engine::LogLevel level, const std::string& line) {
    // The on-screen text belongs to the main thread; lines from other threads stay in the engine log.
    engine::Text* target = logText.get();
    if (!target || (mainThread_ != std::thread::id() && std::this_thread::get_id() != mainThread_)) return;
    std::string shown = line;
    // Info lines keep the text's own colour. The tags go on the copy only, so the engine log stays
    // free of them.
    if (enableTextColor && level != engine::LogLevel::Info)
        shown = "<color=#" + colorHex(level == engine::LogLevel::Warning ? warningColor : errorColor) + ">" + line + "</color>";
    target->setText(target->text + "\n" + shown);
}

}  // namespace game
