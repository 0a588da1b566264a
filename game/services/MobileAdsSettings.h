#pragma once
// The ad settings asset (content/settings/MobileAdsSettings.json): whether ads are on, the consent
// setting and the consent service, the ad network per ad type and platform, and each network's ids.
// App ids, unit ids, placements and test device ids are strings issued by the ad network.
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "game/foundation/SingletonSettingsAsset.h"

namespace game {

enum class ConsentType { Unknown = 0, Personalized = 1, NonPersonalized = 2 };
enum class ConsentSetting { NotRequired = 0, RequireOnlyInEEA = 1, RequireAll = 2 };
enum class BannerSize { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4 };
enum class BannerPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

const char* consentTypeName(ConsentType t);

// The ad network chosen for each ad type on one platform.
struct PlatformSettings {
    std::string bannerNetworkId = "None";
    std::string interstitialNetworkId = "None";
    std::string rewardNetworkId = "None";
    void visit(engine::Fields& f);
};

// One ad network's ids on one platform.
struct AdNetworkPlatformConfig {
    std::string appId, bannerUnitId, interstitialUnitId, rewardUnitId;
    bool showBannerOnStart = false;
    std::vector<std::string> deviceTestIds;
    BannerSize bannerSize = BannerSize::Banner;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    void visit(engine::Fields& f);
};

// One ad network's configuration; the getters answer the running platform's values.
struct AdNetworkConfig {
    AdNetworkPlatformConfig android, ios;
    bool isChildDirected = false;
    void visit(engine::Fields& f);

    const AdNetworkPlatformConfig& current() const;
    const std::string& AppId() const { return current().appId; }
    const std::string& BannerUnitId() const { return current().bannerUnitId; }
    const std::string& InterstitialUnitId() const { return current().interstitialUnitId; }
    const std::string& RewardUnitId() const { return current().rewardUnitId; }
    bool ShowBannerOnStart() const { return current().showBannerOnStart; }
    const std::vector<std::string>& DeviceTestIds() const { return current().deviceTestIds; }
    BannerSize GetBannerSize() const { return current().bannerSize; }
    BannerPosition GetBannerPosition() const { return current().bannerPosition; }
};

// The video-ad network's block; no adapter of this game reads it.
struct VideoAdNetworkConfig {
    struct Platform {
        std::string gameId, bannerPlacement, interstitialPlacement, rewardPlacement;
        bool showBannerOnStart = false;
        BannerPosition bannerPosition = BannerPosition::Bottom;
        void visit(engine::Fields& f);
    } android, ios;
    bool testAds = false;
    void visit(engine::Fields& f);
};

class MobileAdsSettings : public SingletonSettingsAsset<MobileAdsSettings> {
public:
    static constexpr const char* DisabledNetworkId = "None";
    static constexpr const char* AdMobNetworkId = "AdMob";
    static constexpr const char* IronSourceNetworkId = "IronSource";
    static constexpr const char* MoPubNetworkId = "MoPub";
    static const std::vector<std::string>& NetworkIds();

    bool adsEnabled = true;
    ConsentSetting consentSetting = ConsentSetting::RequireOnlyInEEA;
    PlatformSettings androidSettings, iosSettings;
    AdNetworkConfig adMobConfig, ironSourceConfig, moPubConfig;
    VideoAdNetworkConfig unityAdsConfig;

    // The consent-configuration service asked where the player is: an https:// address (its path
    // "/getconfig/pubvendors" is added), how long to wait, and the largest answer accepted.
    std::string consentHost;
    float consentTimeoutSeconds = 5.0f;
    int consentMaxAnswerBytes = 64 * 1024;

    const PlatformSettings& CurrentPlatformSettings() const;
    bool AreBannerAdsEnabled() const { return SelectedBannerAdNetworkId() != DisabledNetworkId; }
    bool AreInterstitialAdsEnabled() const { return SelectedInterstitialAdNetworkId() != DisabledNetworkId; }
    bool AreRewardAdsEnabled() const { return SelectedRewardAdNetworkId() != DisabledNetworkId; }
    const std::string& SelectedBannerAdNetworkId() const { return CurrentPlatformSettings().bannerNetworkId; }
    const std::string& SelectedInterstitialAdNetworkId() const { return CurrentPlatformSettings().interstitialNetworkId; }
    const std::string& SelectedRewardAdNetworkId() const { return CurrentPlatformSettings().rewardNetworkId; }

    void visit(engine::Fields& f);
};

}  // namespace game
