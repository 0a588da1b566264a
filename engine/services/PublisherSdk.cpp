/*
 * Answers remote configuration lookups and reports level events, both as lines written through
 * SdkLog. A typed getRemoteValue finds the key with lookup, which loads the configuration file on
 * first use, then converts the value or takes the default and passes the answer to reportLookup.
 * One static State holds the configuration and the last reported answers; setRemoteConfig and
 * reloadRemoteConfig change both, so that old answers do not silence new reports.
 */
#include "engine/services/PublisherSdk.h"

#include <map>

#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"
#include "engine/services/SdkLog.h"

namespace engine {
namespace {
struct State {
    bool loaded = false;
    Json config = Json::object();
    std::map<std::string, std::string> reported;  // key -> last answer written to the log
};
State& st() {
    static State s;
    return s;
}

const Json& config() {
    auto& s = st();
    if (!s.loaded) {
        // Set before reading, so a missing or bad file leaves an empty object and is not tried
        // again on later lookups.
        s.loaded = true;
        s.config = Json::object();
        const std::string file = App::contentDir() + "/remote_config.json";
        Json j;
        std::string error;
        if (!json::parseFile(file, j, &error)) Log::warning("[PublisherSdk] No remote configuration: " + error);
        else if (!j.is_object()) Log::error("[PublisherSdk] " + file + " is not a JSON object");
        else s.config = std::move(j);
    }
    return s.config;
}

void level(const char* call, int levelNumber) {
    Json f = Json::object();
    f["level"] = levelNumber;
    SdkLog::write("publisher", call, f);
}

void reportLookup(const std::string& key, const std::string& answer) {
    auto& reported = st().reported;
    auto it = reported.find(key);
    // Answers 5, 5, 7 for a key write two lines. Defaults are recorded as well, and a key asked as
    // different types shares one entry.
    if (it != reported.end() && it->second == answer) return;
    reported[key] = answer;
    Json f = Json::object();
    f["key"] = key;
    f["value"] = answer;
    SdkLog::write("publisher", "remoteConfig", f);
}

// The pointer leads into the stored configuration and must not be kept across a set or reload. A
// key whose value is null is found, so hasRemoteValue is true while the string getter gives its
// default.
const Json* lookup(const std::string& key) {
    const Json& c = config();
    auto it = c.find(key);
    return it == c.end() ? nullptr : &*it;
}

bool isScalar(const Json& v) { return v.is_string() || v.is_number() || v.is_boolean(); }

bool boolText(const Json& v) {
    if (!v.is_string()) return false;
    std::string s = v.get<std::string>();
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "true" || s == "false";
}
}  // namespace

void PublisherSdk::levelStarted(int levelNumber) { level("levelStarted", levelNumber); }
void PublisherSdk::levelCompleted(int levelNumber) { level("levelCompleted", levelNumber); }
void PublisherSdk::levelFailed(int levelNumber) { level("levelFailed", levelNumber); }

std::string PublisherSdk::getRemoteValue(const std::string& key, const std::string& defaultValue) {
    const Json* v = lookup(key);
    std::string answer = v && isScalar(*v) ? json::asString(*v) : defaultValue;
    reportLookup(key, answer);
    return answer;
}

// Without this overload a string literal would pick the bool version, since pointer to bool is
// preferred over building a std::string.
std::string PublisherSdk::getRemoteValue(const std::string& key, const char* defaultValue) {
    return getRemoteValue(key, std::string(defaultValue ? defaultValue : ""));
}

int PublisherSdk::getRemoteValue(const std::string& key, int defaultValue) {
    const Json* v = lookup(key);
    int answer = v && (json::isNumeric(*v) || v->is_boolean()) ? json::asInt(*v) : defaultValue;
    reportLookup(key, std::to_string(answer));
    return answer;
}

float PublisherSdk::getRemoteValue(const std::string& key, float defaultValue) {
    const Json* v = lookup(key);
    float answer = v && (json::isNumeric(*v) || v->is_boolean()) ? json::asFloat(*v) : defaultValue;
    reportLookup(key, json::asString(Json(answer)));
    return answer;
}

bool PublisherSdk::getRemoteValue(const std::string& key, bool defaultValue) {
    const Json* v = lookup(key);
    bool convertible = v && (v->is_boolean() || json::isNumeric(*v) || boolText(*v));
    bool answer = convertible ? json::asBool(*v) : defaultValue;
    reportLookup(key, answer ? "true" : "false");
    return answer;
}

bool PublisherSdk::hasRemoteValue(const std::string& key) { return lookup(key) != nullptr; }

void PublisherSdk::setRemoteConfig(const Json& c) {
    auto& s = st();
    // Keeps the next lookup from reading the file over this configuration.
    s.loaded = true;
    s.config = c.is_object() ? c : Json::object();
    s.reported.clear();
}

void PublisherSdk::reloadRemoteConfig() {
    // The old configuration stays in place until the next lookup reads the file.
    st().loaded = false;
    st().reported.clear();
}

void PublisherSdk::reset() { reloadRemoteConfig(); }

}  // namespace engine
