#pragma once
// The publisher's analytics and remote-configuration SDK: level started, completed and failed with
// the 1-based level number, and remote configuration values by key with a default.
// On the desktop the level reports are lines in analytics.jsonl (SdkLog):
//   {"sdk":"publisher","call":"levelStarted","level":1}
// and the remote configuration is the object in <content>/remote_config.json (key -> value).
// A lookup writes {"sdk":"publisher","call":"remoteConfig","key":k,"value":v} the first time a
// key is asked and whenever its answer changes, not on every call: scene listeners ask every frame.
#include <string>

#include "engine/platform/Json.h"

namespace engine {

class PublisherSdk {
public:
    static void levelStarted(int levelNumber);
    static void levelCompleted(int levelNumber);
    static void levelFailed(int levelNumber);

    // The value of `key`, or `defaultValue` when the key is missing or its value does not convert.
    // Strings: any number or boolean reads as its text. Numbers: numeric strings convert.
    // Booleans: true/false, "true"/"false" and numbers convert.
    static std::string getRemoteValue(const std::string& key, const std::string& defaultValue);
    static std::string getRemoteValue(const std::string& key, const char* defaultValue);
    static int getRemoteValue(const std::string& key, int defaultValue);
    static float getRemoteValue(const std::string& key, float defaultValue);
    static bool getRemoteValue(const std::string& key, bool defaultValue);
    static bool hasRemoteValue(const std::string& key);

    // Replaces the configuration (tools and tests); reloadRemoteConfig reads the file again.
    static void setRemoteConfig(const Json& config);
    static void reloadRemoteConfig();
    static void reset();  // forget the configuration and the lookups reported so far
};

}  // namespace engine
