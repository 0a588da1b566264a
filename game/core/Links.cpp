/*
 * Empties hooks shared across the program, so a later call() skips them and ask() answers its
 * fallback until they are filled again.
 */
#include "game/core/Links.h"

namespace game {

void Links::reset() {
    SetCoinsText = {};
    AnimateCoins = {};
    ShowInterstitialAd = {};
    SubscribeInterstitialAdShowing = {};
    SubscribeInterstitialAdShown = {};
    sendEarnCoinEvent = {};
    sendSpentCoinEvent = {};
    sendLevelStartEvent = {};
    initializeScreens = {};
    SubscribeSwitchingScreens = {};
    UnsubscribeSwitchingScreens = {};
    SetGameplayCompleted = {};
    // The built-in default goes too, leaving call() silent here.
    PlaySound = {};
    FeedbackShow = {};
    FeedbackHide = {};
    FeedbackSetText = {};
    LevelIsEnded = {};
    ActionMenuShow = {};
    ActionMenuHide = {};
    IsPointerClick = {};
    PlayOpacity = {};
}

}  // namespace game
