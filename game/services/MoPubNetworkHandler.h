#pragma once
// The MoPub adapter. This game ships without the MoPub SDK: initialising only logs that it has not
// been set up, so the adapter never becomes ready and the base refuses every show.
#include "game/services/AdNetworkHandler.h"

namespace game {

class MoPubNetworkHandler : public AdNetworkHandler {
protected:
    std::string LogTag() const override { return "MoPubNetworkHandler"; }
    void DoInitialize() override;
    void DoLoadBannerAd() override {}
    void DoShowBannerAd() override {}
    void DoHideBannerAd() override {}
    void DoLoadInterstitialAd() override {}
    void DoShowInterstitialAd() override {}
    void DoLoadRewardAd() override {}
    void DoShowRewardAd() override {}
    void DoAdsRemoved() override {}
    void ConsentStatusUpdated() override {}
    float DoGetBannerHeightInPixels() override { return 150.0f; }
    BannerPosition DoGetBannerPosition() override;
};

}  // namespace game
