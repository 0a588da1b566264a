#pragma once
// The game's front for named analytics events. Each event goes to the social SDK's app-event log
// (when that SDK is ready) and to the analytics SDK as a progression event with status Start:
//   sendEvent(name)                 -> app event `name`;            progression "GA_Event"
//   sendEvent(type, param, int v)   -> app event `type` {param: v}; progression param, score v
//   sendEvent(type, param, text v)  -> app event `type` {param: v}; progression param, v
// The manager keeps no state, so the operations are static and work without a scene; it still sits
// in the main scene as its singleton. The coin, level and screen reports are accepted and ignored.
#include <map>
#include <string>

#include "game/foundation/SingletonComponent.h"

namespace game {

class AnalyticsManager : public SingletonComponent<AnalyticsManager> {
public:
    enum class EventName {
        hint_used, spinner_used, spinner_opened, spinner_award, extra_word_complete, extra_word_opened,
        store_opened, themes_opened, rewarded_button_clicked, rewarded_ad_shown, rewarded_ad_closed_b4_end,
        rewarded_ad_finished, rewarded_ad_clicked, interstitial_ad_shown, interstitial_ad_closed,
        interstitial_ad_clicked, banner_ad_clicked, settings_opened, settings_music_changed,
        settings_audio_changed, settings_vibration_changed, fb_button_clicked, inst_button_clicked,
        update_button_clicked, feedback_button_clicked, feedback_send_button_clicked, remove_ads_clicked,
    };
    enum class ParamName { item_name, page_name, referrer_name };

    // The text an event or parameter is sent as: the name of its value.
    static std::string nameOf(EventName name);
    static std::string nameOf(ParamName name);

    static void sendEvent(const std::string& name);
    static void sendEvent(const std::string& type, const std::string& parameterName, int value);
    static void sendEvent(const std::string& type, const std::string& parameterName, const std::string& value);
    // One single-parameter event per entry, in the map's order.
    static void sendEvent(const std::string& type, const std::map<std::string, std::string>& parameters);
    static void sendEvent(const std::string& type, const std::map<std::string, int>& parameters);

    static void sendEvent(EventName name) { sendEvent(nameOf(name)); }
    static void sendEvent(EventName type, ParamName parameterName, int value) {
        sendEvent(nameOf(type), nameOf(parameterName), value);
    }
    static void sendEvent(EventName type, ParamName parameterName, const std::string& value) {
        sendEvent(nameOf(type), nameOf(parameterName), value);
    }

    // Accepted and ignored: these reports have no outside receiver in this game.
    static void sendEarnCoinEvent(int amount) {}
    static void sendSpentCoinEvent(const std::string& itemName, int amount) {}
    static void sendLevelStartEvent(int levelId) {}
    static void sendLevelEndEvent(int levelId) {}
    static void sendTutorialEvent(bool completed) {}
    static void setCurrentScreen(const std::string& screenName, const std::string& screenClassName) {}
};

}  // namespace game
