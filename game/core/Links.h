#pragma once
// Calls from the game core into managers and components of other subsystems (coin counter, ads,
// analytics front, screens, tutorial, sound, feedback panels, level instance, input,
// UI animation). The owning subsystem fills its entries at program start, e.g. in its .cpp:
//
//   static const bool linked = [] {
//       game::Links::SetCoinsText = [](int coins) {
//           if (auto* m = CoinAnimationManager::InstanceIfExists()) m->SetCoinsText(coins);
//       };
//       return true;
//   }();
//
// and reaches its manager through its singleton inside the entry, so the order in which the scene
// creates managers does not matter. An entry nobody filled is skipped quietly (call() below).
#include <functional>
#include <string>
#include <utility>

namespace engine {
class GameObject;
}

namespace game {

// Plays a sound id on the scene's SoundManager; nothing when there is none (game/services).
void playSoundById(const std::string& id);

struct Links {
    // Coin counter (CoinAnimationManager).
    static inline std::function<void(int coins)> SetCoinsText;
    static inline std::function<void(int fromCoinAmount, int toCoinAmount, engine::GameObject* fromRect,
                                     float explodeForce, float startDelay, std::function<void()> task)>
        AnimateCoins;

    // Ads (MobileAdsManager). Answers whether an interstitial is being shown; `onFinished` runs
    // when it has finished. The two subscriptions add a handler to the ad notifications.
    static inline std::function<bool(std::function<void()> onFinished)> ShowInterstitialAd;
    static inline std::function<void(std::function<void()> handler)> SubscribeInterstitialAdShowing;
    static inline std::function<void(std::function<void()> handler)> SubscribeInterstitialAdShown;
    // Rewarded videos: is one loaded; show it (`onClosed` when it closes without a reward,
    // `onGranted` when the reward is earned); a handler for the loaded notification.
    static inline std::function<bool()> IsRewardAdLoaded;
    static inline std::function<void(std::function<void()> onClosed, std::function<void()> onGranted)> ShowRewardAd;
    static inline std::function<void(std::function<void()> handler)> SubscribeRewardAdLoaded;

    // Analytics front (AnalyticsManager).
    static inline std::function<void(int amount)> sendEarnCoinEvent;
    static inline std::function<void(const std::string& itemName, int amount)> sendSpentCoinEvent;
    static inline std::function<void(int levelId)> sendLevelStartEvent;

    // Screens (ScreenManager): re-initialise, and the screen-switch notification by owner.
    static inline std::function<void()> initializeScreens;
    static inline std::function<void(const void* owner, std::function<void(const std::string& from, const std::string& to)>)>
        SubscribeSwitchingScreens;
    static inline std::function<void(const void* owner)> UnsubscribeSwitchingScreens;


    // Tutorial (TutorialManager.gameplayCompleted).
    static inline std::function<void(bool completed)> SetGameplayCompleted;

    // Sound (SoundManager.Play when a sound manager exists; tests may replace it).
    static inline std::function<void(const std::string& id)> PlaySound = [](const std::string& id) { playSoundById(id); };

    // Sliding feedback panels (Feedback on the given object).
    static inline std::function<void(engine::GameObject& panel)> FeedbackShow;
    static inline std::function<void(engine::GameObject& panel, std::function<void()> callback)> FeedbackHide;
    static inline std::function<void(engine::GameObject& panel, const std::string& text)> FeedbackSetText;

    // Level instance (LevelScreen on the given object): has the level ended?
    static inline std::function<bool(engine::GameObject& level)> LevelIsEnded;

    // Input receiver (InputManager.isPointerClick): a click happened this frame.
    static inline std::function<bool()> IsPointerClick;

    // UI animation: fade the object's group opacity from `from` to `to` over `duration` seconds.
    static inline std::function<void(engine::GameObject& target, float from, float to, float duration)> PlayOpacity;

    // Calls `entry` when it is set; answers `fallback` otherwise.
    template <class F, class... A>
    static void call(const F& entry, A&&... args) {
        if (entry) entry(std::forward<A>(args)...);
    }
    template <class R, class F, class... A>
    static R ask(R fallback, const F& entry, A&&... args) {
        return entry ? entry(std::forward<A>(args)...) : fallback;
    }
};

}  // namespace game
