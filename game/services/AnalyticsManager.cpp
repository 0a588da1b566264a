/*
 * Turns event and parameter enumerators into their text names and sends each event to two
 * receivers. The enum overloads resolve their names through nameOf and end in the text overloads,
 * which pass the event to the social SDK if it is initialized and then to the analytics SDK. The
 * map overloads split into single-parameter events.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/SocialSdk.h"

namespace game {

FD_COMPONENT(AnalyticsManager);

namespace {
// Indexed by the value of EventName, so both lists must keep the same order: rewarded_ad_shown is
// 9 and finds entry 9. A name inserted in only one of them shifts every later event to a wrong
// text.
constexpr const char* kEventNames[] = {
    "hint_used", "spinner_used", "spinner_opened", "spinner_award", "extra_word_complete", "extra_word_opened",
    "store_opened", "themes_opened", "rewarded_button_clicked", "rewarded_ad_shown", "rewarded_ad_closed_b4_end",
    "rewarded_ad_finished", "rewarded_ad_clicked", "interstitial_ad_shown", "interstitial_ad_closed",
    "interstitial_ad_clicked", "banner_ad_clicked", "settings_opened", "settings_music_changed",
    "settings_audio_changed", "settings_vibration_changed", "fb_button_clicked", "inst_button_clicked",
    "update_button_clicked", "feedback_button_clicked", "feedback_send_button_clicked", "remove_ads_clicked",
};
constexpr const char* kParamNames[] = {"item_name", "page_name", "referrer_name"};

// N is deduced from the table, so the bounds follow its length. An index outside it becomes its
// number as text: with 27 event names, 26 gives "remove_ads_clicked" and 27 gives "27".
template <size_t N>
std::string lookup(const char* const (&table)[N], int i) {
    return i >= 0 && i < static_cast<int>(N) ? table[i] : std::to_string(i);
}
}  // namespace

std::string AnalyticsManager::nameOf(EventName name) { return lookup(kEventNames, static_cast<int>(name)); }
std::string AnalyticsManager::nameOf(ParamName name) { return lookup(kParamNames, static_cast<int>(name)); }

void AnalyticsManager::sendEvent(const std::string& name) {
    // Only the social SDK is asked whether it is ready; the progression call is made either way.
    if (engine::SocialSdk::isInitialized()) engine::SocialSdk::logAppEvent(name);
    engine::AnalyticsSdk::progression(engine::ProgressionStatus::Start, "GA_Event");
}

void AnalyticsManager::sendEvent(const std::string& type, const std::string& parameterName, int value) {
    engine::Json parameters = engine::Json::object();
    parameters[parameterName] = value;
    if (engine::SocialSdk::isInitialized()) engine::SocialSdk::logAppEvent(type, std::nullopt, parameters);
    engine::AnalyticsSdk::progression(engine::ProgressionStatus::Start, parameterName, value);
}

void AnalyticsManager::sendEvent(const std::string& type, const std::string& parameterName, const std::string& value) {
    engine::Json parameters = engine::Json::object();
    parameters[parameterName] = value;
    if (engine::SocialSdk::isInitialized()) engine::SocialSdk::logAppEvent(type, std::nullopt, parameters);
    engine::AnalyticsSdk::progression(engine::ProgressionStatus::Start, parameterName, value);
}

void AnalyticsManager::sendEvent(const std::string& type, const std::map<std::string, std::string>& parameters) {
    // Two entries send two events of the same type, each with one parameter, and an empty map
    // sends nothing.
    for (const auto& [name, value] : parameters) sendEvent(type, name, value);
}

void AnalyticsManager::sendEvent(const std::string& type, const std::map<std::string, int>& parameters) {
    for (const auto& [name, value] : parameters) sendEvent(type, name, value);
}

}  // namespace game
