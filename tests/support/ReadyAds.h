#pragma once
// An ads manager in a test's world that asks no consent and has one AdMob adapter for every ad
// type; after the first frame the adapter is started and `adapter()` can make an ad ready. The
// shipped ad settings are back once it goes.
#include "game/services/AdNetworkHandler.h"
#include "game/services/MobileAdsManager.h"
#include "game/services/MobileAdsSettings.h"
#include "support/TestWorld.h"

struct ReadyAds {
    game::MobileAdsManager* manager = nullptr;

    explicit ReadyAds(TestWorld& t) {
        game::MobileAdsSettings& s = game::MobileAdsSettings::Instance();
        s.consentSetting = game::ConsentSetting::NotRequired;
        s.adsEnabled = true;
        s.androidSettings = {"AdMob", "AdMob", "AdMob"};
        s.iosSettings = s.androidSettings;
        manager = t.make("MobileAdsManager")->addComponent<game::MobileAdsManager>();
    }
    ~ReadyAds() { game::MobileAdsSettings::Unload(); }
    ReadyAds(const ReadyAds&) = delete;
    ReadyAds& operator=(const ReadyAds&) = delete;

    // The started adapter (none before the manager's first frame).
    game::AdNetworkHandler* adapter() const {
        game::AdNetworkHandler* h = manager->InterstitialAdHandler();
        if (h) h->isInitialized = true;  // as a network that has answered its start-up
        return h;
    }
    // An interstitial is loaded (or not) and waits to be shown.
    void interstitialReady(bool ready) const {
        if (game::AdNetworkHandler* h = adapter()) h->InterstitialAdState = ready ? game::AdState::Loaded : game::AdState::None;
    }
};
