#pragma once
// The analytics SDK as the game sees it: initialise, progression events and design events. On the
// desktop each call is one line in analytics.jsonl (SdkLog), e.g.
//   {"sdk":"analytics","call":"progression","status":"Start","p1":"Level 1"}
//   {"sdk":"analytics","call":"progression","status":"Start","p1":"is_on","score":1}
//   {"sdk":"analytics","call":"design","event":"AppLaunch"}
// Events sent before initialise are still written, as the real SDK queues them.
#include <optional>
#include <string>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsSdk {
public:
    static void initialize();  // {"sdk":"analytics","call":"initialize"}
    static bool isInitialized();

    static void progression(ProgressionStatus status, const std::string& progression1);
    static void progression(ProgressionStatus status, const std::string& progression1, const std::string& progression2);
    static void progression(ProgressionStatus status, const std::string& progression1, int score);

    // {"sdk":"analytics","call":"design","event":id[,"value":v]}
    static void design(const std::string& eventId, std::optional<float> value = std::nullopt);

    static const char* statusName(ProgressionStatus status);  // "Start", "Complete", "Fail"
    static void reset();  // not initialised again (tests)
};

}  // namespace engine
