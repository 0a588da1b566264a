/*
 * Initialization logs the app id from the mobile ads settings and then an error; the banner
 * position comes from the same settings.
 */
#include "game/services/AdMobNetworkHandler.h"

namespace game {

void AdMobNetworkHandler::DoInitialize() {
    log("Initializing AdMob, App Id: " + MobileAdsSettings::Instance().adMobConfig.AppId());
    logError("AdMob has not been setup in Mobile Ads Settings");
}

BannerPosition AdMobNetworkHandler::DoGetBannerPosition() { return MobileAdsSettings::Instance().adMobConfig.GetBannerPosition(); }

}  // namespace game
