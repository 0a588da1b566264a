/*
 * Turns each analytics call into a record for SdkLog, with the event's fields gathered in a JSON
 * object. The only shared state is a flag that initialize sets and reset clears; the event methods
 * do not consult it.
 */
#include "engine/services/AnalyticsSdk.h"

#include "engine/platform/Json.h"
#include "engine/services/SdkLog.h"

namespace engine {
namespace {
bool g_initialized = false;

// Builds the fields the progression overloads have in common; the longer ones then add p2 or score
// to the returned object.
Json progressionFields(ProgressionStatus status, const std::string& p1) {
    Json f = Json::object();
    f["status"] = AnalyticsSdk::statusName(status);
    f["p1"] = p1;
    return f;
}
}  // namespace

void AnalyticsSdk::initialize() {
    g_initialized = true;
    SdkLog::write("analytics", "initialize");
}

bool AnalyticsSdk::isInitialized() { return g_initialized; }

void AnalyticsSdk::progression(ProgressionStatus status, const std::string& progression1) {
    SdkLog::write("analytics", "progression", progressionFields(status, progression1));
}

void AnalyticsSdk::progression(ProgressionStatus status, const std::string& progression1, const std::string& progression2) {
    Json f = progressionFields(status, progression1);
    f["p2"] = progression2;
    SdkLog::write("analytics", "progression", f);
}

void AnalyticsSdk::progression(ProgressionStatus status, const std::string& progression1, int score) {
    Json f = progressionFields(status, progression1);
    f["score"] = score;
    SdkLog::write("analytics", "progression", f);
}

void AnalyticsSdk::design(const std::string& eventId, std::optional<float> value) {
    Json f = Json::object();
    f["event"] = eventId;
    // The key is left out when no value was given, so an explicit 0 stays distinct from none.
    if (value) f["value"] = *value;
    SdkLog::write("analytics", "design", f);
}

const char* AnalyticsSdk::statusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "Start";
}

void AnalyticsSdk::reset() { g_initialized = false; }

}  // namespace engine
