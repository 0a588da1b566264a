/*
 * Guards the calls made on an ad network adapter and turns the adapter's reports into state
 * changes and events. A load or show request passes the checks here and then reaches a Do
 * operation; the adapter answers through the Notify operations, which set the interstitial or
 * reward state that the next request is checked against. Loads and shows are refused while
 * isInitialized is false, so Initialize has to come first. Banner and interstitial requests also
 * stop once adsRemoved is set, while reward ads carry on.
 */
#include "game/services/AdNetworkHandler.h"

#include <sstream>

#include "game/foundation/Logger.h"
#include "game/services/AnalyticsManager.h"

namespace game {

const char* adStateName(AdState s) {
    switch (s) {
        case AdState::None: return "None";
        case AdState::Loading: return "Loading";
        case AdState::Loaded: return "Loaded";
        case AdState::Showing: return "Showing";
        case AdState::Shown: return "Shown";
        case AdState::Wait: return "Wait";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast.
    return "None";
}

void AdNetworkHandler::log(const std::string& message) const { Logger::Log(LogTag(), message); }
void AdNetworkHandler::logError(const std::string& message) const { Logger::LogError(LogTag(), message); }

std::string AdNetworkHandler::withError(const std::string& message, const std::string& error) {
    // For example "Banner Ad failed to load" with the error "timeout" becomes "Banner Ad failed to
    // load, error: timeout"; an empty error leaves the message as it is.
    return error.empty() ? message : message + ", error: " + error;
}

// ---------------------------------------------------------------- manager side

void AdNetworkHandler::Initialize() {
    // This class never sets isInitialized itself, so a further call runs DoInitialize again for as
    // long as the flag stays false.
    if (!isInitialized) DoInitialize();
}

bool AdNetworkHandler::LoadBannerAd() {
    // Once ads are removed the request is dropped without a log line, unlike the refusals below,
    // which point to a wrong set-up.
    if (adsRemoved) return false;
    if (!isInitialized) {
        logError("Cannot show banner, network handler has not been initialized");
        return false;
    }
    if (!bannerAdsEnabled) {
        logError("Cannot show banner, banner ads have not been selected for this ad network");
        return false;
    }
    DoLoadBannerAd();
    // True means only that the request was handed to the adapter; success or failure arrives later
    // as a report.
    return true;
}

void AdNetworkHandler::ShowBannerAd() {
    if (adsRemoved) return;
    log("Showing banner ad");
    if (!isInitialized) logError("Cannot show banner, network handler has not been initialized");
    else if (!bannerAdsEnabled) logError("Cannot show banner, banner ads have not been selected for this ad network");
    else DoShowBannerAd();
}

void AdNetworkHandler::HideBannerAd() {
    if (adsRemoved) return;
    log("Hiding banner ad");
    if (!isInitialized) logError("Cannot show/hide banner, network handler has not been initialized");
    else if (!bannerAdsEnabled) logError("Cannot show/hide banner, banner ads have not been selected for this ad network");
    else DoHideBannerAd();
}

bool AdNetworkHandler::LoadInterstitialAd() {
    if (adsRemoved) return false;
    if (!isInitialized) {
        logError("Cannot pre-load interstitial ad, network handler has not been initialized");
        return false;
    }
    if (!interstitialAdsEnabled) {
        logError("Cannot pre-load interstitial ad, interstitial ads have not been selected for this ad network");
        return false;
    }
    // A load starts only from None, so it neither overlaps one in progress nor replaces an ad that
    // is ready. The guard relies on the adapter's reports, because calling DoLoadInterstitialAd
    // does not change the state by itself.
    if (InterstitialAdState != AdState::None) {
        log(std::string("Interstitial ad will not be pre-loaded because the AdState is not None, AdState: ") +
            adStateName(InterstitialAdState));
        return false;
    }
    DoLoadInterstitialAd();
    return true;
}

bool AdNetworkHandler::LoadRewardAd() {
    // adsRemoved is not tested for reward ads, here or in ShowRewardAd, so they stay available
    // after the other ads are removed.
    if (!isInitialized) {
        logError("Cannot pre-load reward ad, network handler has not been initialized");
        return false;
    }
    if (!rewardAdsEnabled) {
        logError("Cannot pre-load reward ad, reward ads have not been selected for this ad network");
        return false;
    }
    if (RewardAdState != AdState::None) {
        log(std::string("Reward ad will not be pre-loaded because the AdState is not None, AdState: ") +
            adStateName(RewardAdState));
        return false;
    }
    DoLoadRewardAd();
    return true;
}

bool AdNetworkHandler::ShowInterstitialAd() {
    if (adsRemoved) return false;
    log("Showing interstitial ad");
    if (!isInitialized) {
        logError("Cannot show interstitial ad, network handler has not been initialized");
        return false;
    }
    if (!interstitialAdsEnabled) {
        logError("Cannot show interstitial ad, interstitial ads have not been selected for this ad network");
        return false;
    }
    // The two ad types exclude each other: one that is Showing or Shown blocks the other, and
    // ShowRewardAd makes the mirrored test.
    if (isShowing(RewardAdState)) {
        log("Interstitial ad will not show because the reward ad is showing");
        return false;
    }
    switch (InterstitialAdState) {
        // With nothing loaded, the request turns into a load and still answers false. The ad does
        // not appear by itself afterwards; the caller has to ask again once it is loaded.
        case AdState::None:
            log("Interstitial ad will not show because there is no loaded interstitial ad to show, loading one now");
            DoLoadInterstitialAd();
            return false;
        case AdState::Loading:
            log("Interstitial ad will not show because there is no loaded interstitial ad to show, the interstitial ad is currently being loaded");
            return false;
        case AdState::Loaded:
            DoShowInterstitialAd();
            // True says that the show was handed over, not that the ad is on screen;
            // NotifyInterstitialAdShown reports that.
            return true;
        case AdState::Showing: log("Interstitial ad is about to show"); return false;
        case AdState::Shown: log("Interstitial ad is already showing"); return false;
        case AdState::Wait: log("Interstitial ad will not show because the AdState is set to Wait"); return false;
    }
    return false;
}

bool AdNetworkHandler::ShowRewardAd() {
    log("Showing reward ad");
    if (!isInitialized) {
        logError("Cannot show reward ad, network handler has not been initialized");
        return false;
    }
    if (!rewardAdsEnabled) {
        logError("Cannot show reward ad, reward ads have not been selected for this ad network");
        return false;
    }
    if (isShowing(InterstitialAdState)) {
        log("Reward ad will not show because the interstitial ad is showing");
        return false;
    }
    // Only Loaded leads to a show. A second request while an ad is Showing or Shown answers false,
    // so it cannot start another one.
    switch (RewardAdState) {
        case AdState::None:
            log("Reward ad will not show because there is no loaded reward ad to show, loading one now");
            DoLoadRewardAd();
            return false;
        case AdState::Loading:
            log("Reward ad will not show because there is no loaded reward ad to show, the reward ad is currently being loaded");
            return false;
        case AdState::Loaded:
            DoShowRewardAd();
            return true;
        case AdState::Showing: log("Reward ad is about to show"); return false;
        case AdState::Shown: log("Reward ad is already showing"); return false;
        case AdState::Wait: log("Reward ad will not show because the AdState is set to Wait"); return false;
    }
    return false;
}

void AdNetworkHandler::PreLoadBannerAd() {
    // Adapters can call this without looking at the setting themselves; when it is on, the checks
    // of LoadBannerAd still apply.
    if (preLoadBannerAds) LoadBannerAd();
}
void AdNetworkHandler::PreLoadInterstitialAd() {
    if (preLoadInterstitialAds) LoadInterstitialAd();
}
void AdNetworkHandler::PreLoadRewardAd() {
    if (preLoadRewardAds) LoadRewardAd();
}

void AdNetworkHandler::AdsRemoved() {
    if (!isInitialized) return;
    // Set before DoAdsRemoved, so that banner reports the adapter makes from inside that call,
    // such as a hidden banner, are already dropped.
    adsRemoved = true;
    DoAdsRemoved();
}

void AdNetworkHandler::SetConsentStatus(ConsentType status) {
    // An unchanged status does nothing. A new one is stored even before initialisation, so
    // DoInitialize can read it from consentStatus; ConsentStatusUpdated is reserved for changes
    // that come later.
    if (status == consentStatus) return;
    consentStatus = status;
    if (isInitialized) ConsentStatusUpdated();
}

// Before initialisation the height is 0 and the adapter is not asked; the position below has no
// such condition.
float AdNetworkHandler::GetBannerHeightInPixels() { return isInitialized ? DoGetBannerHeightInPixels() : 0.0f; }
BannerPosition AdNetworkHandler::GetBannerPosition() { return DoGetBannerPosition(); }

// ---------------------------------------------------------------- notifications

void AdNetworkHandler::NotifyBannerAdLoading() {
    // A report that arrives after ads were removed causes neither a log line nor an event. The
    // same test opens the other banner reports and the interstitial ones, except the close.
    if (adsRemoved) return;
    log("Banner Ad loading");
    OnBannerAdLoading.invoke();
}
void AdNetworkHandler::NotifyBannerAdLoaded() {
    if (adsRemoved) return;
    log("Banner Ad loaded");
    OnBannerAdLoaded.invoke();
}
void AdNetworkHandler::NotifyBannerAdFailedToLoad(const std::string& error) {
    if (adsRemoved) return;
    logError(withError("Banner Ad failed to load", error));
    OnBannerAdFailedToLoad.invoke();
}
void AdNetworkHandler::NotifyBannerAdShown() {
    if (adsRemoved) return;
    log("Banner Ad shown");
    OnBannerAdShown.invoke();
}
void AdNetworkHandler::NotifyBannerAdHidden() {
    if (adsRemoved) return;
    log("Banner Ad hidden");
    OnBannerAdHidden.invoke();
}

void AdNetworkHandler::NotifyInterstitialAdLoading() {
    if (adsRemoved) return;
    log("Interstitial Ad loading");
    // The state changes before the event is raised, so a handler that reads it or asks for a load
    // sees the new value. The other reports that change a state keep this order.
    InterstitialAdState = AdState::Loading;
    OnInterstitialAdLoading.invoke();
}
void AdNetworkHandler::NotifyInterstitialAdLoaded() {
    if (adsRemoved) return;
    log("Interstitial Ad loaded");
    InterstitialAdState = AdState::Loaded;
    OnInterstitialAdLoaded.invoke();
}
void AdNetworkHandler::NotifyInterstitialAdFailedToLoad(const std::string& error) {
    if (adsRemoved) return;
    logError(withError("Interstitial Ad failed to load", error));
    // Going back to None is what makes another load possible, since LoadInterstitialAd refuses in
    // every other state.
    InterstitialAdState = AdState::None;
    OnInterstitialAdFailedToLoad.invoke();
}
void AdNetworkHandler::NotifyInterstitialAdShowing() {
    if (adsRemoved) return;
    log("Interstitial Ad showing");
    InterstitialAdState = AdState::Showing;
    OnInterstitialAdShowing.invoke();
}
void AdNetworkHandler::NotifyInterstitialAdShown() {
    if (adsRemoved) return;
    log("Interstitial Ad shown");
    InterstitialAdState = AdState::Shown;
    OnInterstitialAdShown.invoke();
    AnalyticsManager::sendEvent(AnalyticsManager::EventName::interstitial_ad_shown);
}
void AdNetworkHandler::NotifyInterstitialAdClosed() {
    // There is no adsRemoved test here: an ad that is open when ads are removed still has to
    // return to None, and the handlers waiting for its close still have to run.
    log("Interstitial Ad closed");
    InterstitialAdState = AdState::None;
    OnInterstitialAdClosed.invoke();
    AnalyticsManager::sendEvent(AnalyticsManager::EventName::interstitial_ad_closed);
}

void AdNetworkHandler::NotifyRewardAdLoading() {
    log("Reward Ad loading");
    RewardAdState = AdState::Loading;
    OnRewardAdLoading.invoke();
}
void AdNetworkHandler::NotifyRewardAdLoaded() {
    log("Reward Ad loaded");
    RewardAdState = AdState::Loaded;
    OnRewardAdLoaded.invoke();
}
void AdNetworkHandler::NotifyRewardAdFailedToLoad(const std::string& error) {
    logError(withError("Reward Ad failed to load", error));
    // As with interstitials, None opens the way for the next load.
    RewardAdState = AdState::None;
    OnRewardAdFailedToLoad.invoke();
}
void AdNetworkHandler::NotifyRewardAdShowing() {
    log("Reward Ad showing");
    RewardAdState = AdState::Showing;
    OnRewardAdShowing.invoke();
}
void AdNetworkHandler::NotifyRewardAdShown() {
    log("Reward Ad shown");
    RewardAdState = AdState::Shown;
    OnRewardAdShown.invoke();
    AnalyticsManager::sendEvent(AnalyticsManager::EventName::rewarded_ad_shown);
}
void AdNetworkHandler::NotifyRewardAdClosed() {
    log("Reward Ad closed");
    // A close that arrives after the next load has begun must not undo it: Loading and Loaded stay
    // as they are, and only Showing or Shown falls back to None.
    if (isShowing(RewardAdState)) RewardAdState = AdState::None;
    OnRewardAdClosed.invoke();
    AnalyticsManager::sendEvent(AnalyticsManager::EventName::rewarded_ad_closed_b4_end);
}
void AdNetworkHandler::NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount) {
    // The stream's default format keeps six significant digits and no trailing zeros, so 10.0 is
    // logged as "10" and 2.5 as "2.5". Handlers receive the amount itself.
    std::ostringstream amount;
    amount << rewardAmount;
    log("Reward Ad reward granted, rewardId: " + rewardId + ", rewardAmount: " + amount.str());
    // A grant changes no state, so whether it comes before or after the close makes no difference
    // to later loads.
    OnRewardAdGranted.invoke(rewardId, rewardAmount);
    AnalyticsManager::sendEvent(AnalyticsManager::EventName::rewarded_ad_finished);
}

}  // namespace game
