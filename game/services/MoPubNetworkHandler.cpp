/*
 * Logs an error instead of starting MoPub and reads the banner position from the MoPub
 * configuration.
 */
#include "game/services/MoPubNetworkHandler.h"

namespace game {

void MoPubNetworkHandler::DoInitialize() { logError("Mopub has not been setup in Mobile Ads Settings"); }

BannerPosition MoPubNetworkHandler::DoGetBannerPosition() { return MobileAdsSettings::Instance().moPubConfig.GetBannerPosition(); }

}  // namespace game
