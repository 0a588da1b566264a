#pragma once
// Base of the ad network adapters. It serves the ad types the ads manager assigns to it, keeps one
// ad state machine per type, makes every check before a load or show, writes every log line (with
// the adapter's LogTag) and turns the network's reports (the Notify operations) into events.
// A subclass makes only the network calls, in the Do operations, and reports back through Notify.
//
// Per type: None -> Loading -> Loaded -> Showing -> Shown -> None (closed); a failed load goes back
// to None; a reward close moves to None only from Showing or Shown. Wait and the banner state are
// set only by adapters.
#include <string>

#include "game/services/AdEvent.h"
#include "game/services/MobileAdsSettings.h"

namespace game {

enum class AdState { None = 0, Loading = 1, Loaded = 2, Showing = 3, Shown = 4, Wait = 5 };
const char* adStateName(AdState s);

class AdNetworkHandler {
public:
    virtual ~AdNetworkHandler() = default;

    bool isInitialized = false;
    bool bannerAdsEnabled = false, interstitialAdsEnabled = false, rewardAdsEnabled = false;
    bool preLoadBannerAds = true, preLoadInterstitialAds = true, preLoadRewardAds = true;
    bool adsRemoved = false;
    ConsentType consentStatus = ConsentType::Unknown;
    AdState BannerAdState = AdState::None;
    AdState InterstitialAdState = AdState::None;
    AdState RewardAdState = AdState::None;

    AdEvent OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdFailedToLoad, OnBannerAdShown, OnBannerAdHidden;
    AdEvent OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdFailedToLoad, OnInterstitialAdShowing,
        OnInterstitialAdShown, OnInterstitialAdClosed;
    AdEvent OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdFailedToLoad, OnRewardAdShowing, OnRewardAdShown,
        OnRewardAdClosed;
    RewardAdGrantedEvent OnRewardAdGranted;

    // Called by the ads manager.
    void Initialize();
    bool LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    bool LoadInterstitialAd();
    bool ShowInterstitialAd();
    bool LoadRewardAd();
    bool ShowRewardAd();
    void AdsRemoved();
    void SetConsentStatus(ConsentType status);
    float GetBannerHeightInPixels();
    BannerPosition GetBannerPosition();

    // Called by adapters.
    void PreLoadBannerAd();
    void PreLoadInterstitialAd();
    void PreLoadRewardAd();
    void NotifyBannerAdLoading();
    void NotifyBannerAdLoaded();
    void NotifyBannerAdFailedToLoad(const std::string& error);
    void NotifyBannerAdShown();
    void NotifyBannerAdHidden();
    void NotifyInterstitialAdLoading();
    void NotifyInterstitialAdLoaded();
    void NotifyInterstitialAdFailedToLoad(const std::string& error);
    void NotifyInterstitialAdShowing();
    void NotifyInterstitialAdShown();
    void NotifyInterstitialAdClosed();
    void NotifyRewardAdLoading();
    void NotifyRewardAdLoaded();
    void NotifyRewardAdFailedToLoad(const std::string& error);
    void NotifyRewardAdShowing();
    void NotifyRewardAdShown();
    void NotifyRewardAdClosed();
    void NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount);

protected:
    virtual std::string LogTag() const = 0;
    virtual void DoInitialize() = 0;
    virtual void DoLoadBannerAd() = 0;
    virtual void DoShowBannerAd() = 0;
    virtual void DoHideBannerAd() = 0;
    virtual void DoLoadInterstitialAd() = 0;
    virtual void DoShowInterstitialAd() = 0;
    virtual void DoLoadRewardAd() = 0;
    virtual void DoShowRewardAd() = 0;
    virtual void DoAdsRemoved() = 0;
    virtual void ConsentStatusUpdated() = 0;
    virtual float DoGetBannerHeightInPixels() = 0;
    virtual BannerPosition DoGetBannerPosition() = 0;

    void log(const std::string& message) const;
    void logError(const std::string& message) const;

private:
    static bool isShowing(AdState s) { return s == AdState::Showing || s == AdState::Shown; }
    static std::string withError(const std::string& message, const std::string& error);
};

}  // namespace game
