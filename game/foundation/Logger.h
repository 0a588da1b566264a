#pragma once
// Tagged log lines "[tag] message" at three levels, written to the engine log and mirrored into an
// optional on-screen text of the scene's Logger.
#include <string>
#include <string_view>
#include <thread>

#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace game {

class Logger : public engine::Component {
public:
    engine::Ref<engine::Text> logText;  // optional on-screen copy of the lines
    bool enableTextColor = false;
    engine::Color warningColor{1, 1, 1, 1};
    engine::Color errorColor{1, 1, 1, 1};

    static void Log(std::string_view tag, std::string_view message);
    static void LogWarning(std::string_view tag, std::string_view message);
    static void LogError(std::string_view tag, std::string_view message);

    // "[tag] message"
    static std::string format(std::string_view tag, std::string_view message);
    // The registered Logger, else the first one in the scene, else none.
    static Logger* instance();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    static void write(engine::LogLevel level, std::string_view tag, std::string_view message);
    void append(engine::LogLevel level, const std::string& line);
    void onEngineLine(engine::LogLevel level, const std::string& line);
    static std::string colorHex(const engine::Color& c);

    static inline engine::Ref<Logger> instance_;
    int sink_ = 0;
    bool listening_ = false;
    std::thread::id mainThread_;
};

}  // namespace game
