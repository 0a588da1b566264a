/*
 * Ties the ad settings to the field names of the content asset and picks the half of them that
 * applies to the running platform. Each visit passes its members by name to engine::Fields, so
 * renaming a string here breaks existing content, while renaming a member does not. The platform
 * is fixed at compile time by kOnIos, which both current() and CurrentPlatformSettings() consult.
 */
#include "game/services/MobileAdsSettings.h"

namespace game {

namespace {
// Names are listed in the order of the enum's values, since no other link is given: "Leaderboard"
// at index 3 is BannerSize::Leaderboard = 3.
constexpr std::initializer_list<const char*> kBannerSizes = {"Banner", "MediumRectangle", "IABBanner", "Leaderboard", "SmartBanner"};
constexpr std::initializer_list<const char*> kBannerPositions = {"Top", "TopLeft", "TopRight", "Bottom", "BottomLeft", "BottomRight"};

#if defined(__APPLE__)
constexpr bool kOnIos = true;
#else
constexpr bool kOnIos = false;  // Android, and the desktop build that stands in for it
#endif
}  // namespace

const char* consentTypeName(ConsentType t) {
    switch (t) {
        case ConsentType::Unknown: return "Unknown";
        case ConsentType::Personalized: return "Personalized";
        case ConsentType::NonPersonalized: return "NonPersonalized";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "Unknown";
}

void PlatformSettings::visit(engine::Fields& f) {
    f("bannerNetworkId", bannerNetworkId);
    f("interstitialNetworkId", interstitialNetworkId);
    f("rewardNetworkId", rewardNetworkId);
}

void AdNetworkPlatformConfig::visit(engine::Fields& f) {
    f("appId", appId);
    f("bannerUnitId", bannerUnitId);
    f("interstitialUnitId", interstitialUnitId);
    f("rewardUnitId", rewardUnitId);
    f("showBannerOnStart", showBannerOnStart);
    f("deviceTestIds", deviceTestIds);
    f.enumeration("bannerSize", bannerSize, kBannerSizes);
    f.enumeration("bannerPosition", bannerPosition, kBannerPositions);
}

void AdNetworkConfig::visit(engine::Fields& f) {
    f("android", android);
    f("ios", ios);
    f("isChildDirected", isChildDirected);
}

const AdNetworkPlatformConfig& AdNetworkConfig::current() const { return kOnIos ? ios : android; }

void VideoAdNetworkConfig::Platform::visit(engine::Fields& f) {
    f("gameId", gameId);
    f("bannerPlacement", bannerPlacement);
    f("interstitialPlacement", interstitialPlacement);
    f("rewardPlacement", rewardPlacement);
    f("showBannerOnStart", showBannerOnStart);
    f.enumeration("bannerPosition", bannerPosition, kBannerPositions);
}

void VideoAdNetworkConfig::visit(engine::Fields& f) {
    f("android", android);
    f("ios", ios);
    f("testAds", testAds);
}

const std::vector<std::string>& MobileAdsSettings::NetworkIds() {
    // Built once on the first call, so the returned reference stays valid. "None" is among the ids
    // because it is a legal choice that turns an ad type off.
    static const std::vector<std::string> ids = {DisabledNetworkId, AdMobNetworkId, IronSourceNetworkId, MoPubNetworkId};
    return ids;
}

// The per-type getters read through here: with "None" as rewardNetworkId in iosSettings, an iOS
// build reports reward ads off whatever androidSettings holds.
const PlatformSettings& MobileAdsSettings::CurrentPlatformSettings() const { return kOnIos ? iosSettings : androidSettings; }

void MobileAdsSettings::visit(engine::Fields& f) {
    f("adsEnabled", adsEnabled);
    f.enumeration("consentSetting", consentSetting, {"NotRequired", "RequireOnlyInEEA", "RequireAll"});
    f("androidSettings", androidSettings);
    f("iosSettings", iosSettings);
    f("adMobConfig", adMobConfig);
    f("ironSourceConfig", ironSourceConfig);
    f("moPubConfig", moPubConfig);
    f("unityAdsConfig", unityAdsConfig);
    f("consentHost", consentHost);
    f.within("consentTimeoutSeconds", consentTimeoutSeconds, 0.1f, 60.0f);
    // The upper bound 1 << 20 is 1048576 bytes; the default of 64 * 1024 = 65536 lies within it.
    f.within("consentMaxAnswerBytes", consentMaxAnswerBytes, 1, 1 << 20);
}

}  // namespace game
