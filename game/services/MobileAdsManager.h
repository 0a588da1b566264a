#pragma once
// The one entry point for banner, interstitial and rewarded ads. Per ad type the ad settings name a
// network; the manager creates one adapter per named network, passes the adapters' notifications
// on as its own events, keeps the consent status and the ads-removed flag in the save document
// (record "mobile_ads_manager"), asks for consent when the consent rule requires it (looking up
// where the player is for "require only in EEA"), and retries failed loads after a wait.
//
// Start-up: creation loads the record; the first frame either checks the player's location
// (consent unknown and "require only in EEA") or initialises the ads. Initialising stops while
// consent is required and unknown (the consent popup asks); answering it initialises at once.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/foundation/ISaveable.h"
#include "game/foundation/SingletonComponent.h"
#include "game/services/AdEvent.h"
#include "game/services/AdNetworkHandler.h"
#include "game/services/MobileAdsSettings.h"

namespace game {

enum class UserLocation { Unknown = 0, InEEA = 1, NotInEEA = 2 };
const char* userLocationName(UserLocation l);

class MobileAdsManager : public SingletonComponent<MobileAdsManager>, public ISaveable {
public:
    static constexpr const char* LogTag = "MobileAdsManager";
    static constexpr const char* ConsentPath = "/getconfig/pubvendors";

    // Content fields.
    bool retryLoadIfFailed = true;
    float retryWaitTime = 3.0f;
    bool showConsentPopup = false;
    std::string consentPopupId;
    bool showAdAreaInEditor = false;

    // State.
    bool isAdsInitialized = false;
    UserLocation userLocation = UserLocation::Unknown;
    std::map<std::string, std::unique_ptr<AdNetworkHandler>> networkHandlers;
    std::function<void()> onInterstitialAdClosedCallback;
    std::function<void()> onRewardAdClosedCallback;
    std::function<void(const std::string&, double)> onRewardGrantedCallback;
    engine::RoutineHandle bannerRetryRoutine, interstitialRetryRoutine, rewardRetryRoutine;

    AdEvent OnInitialized;
    AdEvent OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdFailedToLoad, OnBannerAdShown, OnBannerAdHidden;
    AdEvent OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdFailedToLoad, OnInterstitialAdShowing,
        OnInterstitialAdShown, OnInterstitialAdClosed;
    AdEvent OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdFailedToLoad, OnRewardAdShowing, OnRewardAdShown,
        OnRewardAdClosed;
    RewardAdGrantedEvent OnRewardAdGranted;
    AdEvent OnAdsRemoved;

    // ISaveable
    std::string SaveId() const override { return "mobile_ads_manager"; }
    engine::Json Save() override;

    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void LoadInterstitialAd();
    bool ShowInterstitialAd(std::function<void()> onFinished = {});
    void LoadRewardAd();
    bool ShowRewardAd(std::function<void()> onClosedCallback = {},
                      std::function<void(const std::string&, double)> onRewardGrantedCallback = {});
    // For the consent popup's buttons: 1 personalised, 0 non-personalised.
    void SetConsentStatus(int consentStatus);
    void SetConsentStatus(ConsentType consentStatus);
    void RemoveAds();

    bool IsInitialized() const { return isAdsInitialized; }
    bool AreAdsEnabled() const;
    bool AreBannerAdsEnabled() const;
    bool AreInterstitialAdsEnabled() const;
    bool AreRewardAdsEnabled() const;
    bool AdsRemoved() const { return adsRemoved_; }
    ConsentType ConsentStatus() const { return consentStatus_; }
    AdNetworkHandler* BannerAdHandler() const;
    AdNetworkHandler* InterstitialAdHandler() const;
    AdNetworkHandler* RewardAdHandler() const;
    AdState BannerAdState() const;
    AdState InterstitialAdState() const;
    AdState RewardAdState() const;
    float GetBannerHeightInPixels() const;
    BannerPosition GetBannerPosition() const;
    // Does the consent setting ask for the player's consent, given where the player is?
    static bool RequireUserConsent(ConsentSetting setting, UserLocation location);
    bool RequireUserConsent() const;

    engine::RoutineHandle BeginRoutine(engine::Routine routine) { return startRoutine(std::move(routine)); }
    void EndRoutine(const engine::RoutineHandle& routine) { stopRoutine(routine); }

    // The consent service: `--consent-host` replaces the host of the settings. Accepted: https://
    // addresses, and plain http:// to 127.0.0.1 (local test servers). Headless runs ask only a host
    // given on the command line, so the same arguments give the same run.
    static inline std::string consentHostOverride;
    static bool acceptableConsentHost(const std::string& host, std::string& why);
    // The consent service's answer ({"is_request_in_eea_or_unknown": true|false}); none when it
    // is anything else.
    static std::optional<UserLocation> LocationFromAnswer(const std::string& body);
    std::string consentUrl(std::string& why) const;

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

private:
    void LoadSave();
    engine::Routine checkUserLocation();
    void setUserLocation(UserLocation location);
    void InitializeAds();
    void CreateAdNetworkHandlers();
    AdNetworkHandler* CreateAdNetworkHandler(const std::string& networkId, std::string& failure);
    AdNetworkHandler* handlerFor(const std::string& networkId) const;
    void onLoadFailed(engine::RoutineHandle& retry, AdState (MobileAdsManager::*state)() const,
                      void (MobileAdsManager::*load)(), const AdEvent& failedEvent);
    engine::Routine retryLoad(AdState (MobileAdsManager::*state)() const, void (MobileAdsManager::*load)());

    bool adsRemoved_ = false;
    ConsentType consentStatus_ = ConsentType::Unknown;
};

}  // namespace game
