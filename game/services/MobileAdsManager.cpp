/*
 * Decides whether and when ads may start, builds the adapters for the selected networks and passes
 * their events on to the game. Awake restores the consent answer and the removed flag; Start then
 * looks up the player's location or goes straight to InitializeAds, which stops while a needed
 * answer is unknown and is entered again from SetConsentStatus. Once the adapters exist, loads and
 * shows go to the one selected for the ad type, and a failed load can be tried again after a wait.
 * Requests made before that are dropped.
 */
#include "game/services/MobileAdsManager.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ReactionList.h"
#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "engine/services/WebRequest.h"
#include "engine/services/WebRequestSystem.h"
#include "game/foundation/Logger.h"
#include "game/persistence/SaveManager.h"
#include "game/services/AdMobNetworkHandler.h"
#include "game/services/IPopupQueue.h"
#include "game/services/MoPubNetworkHandler.h"

namespace game {

FD_COMPONENT(MobileAdsManager);

namespace {
// Content binds the consent buttons to "MobileAdsManager.SetConsentStatus" with the argument 0 or 1.
const bool linked = [] {
    // The consent popup's buttons: the answer, then the popup holding the button closes.
    engine::ReactionList::define("MobileAdsManager.SetConsentStatus", [](engine::GameObject& button, const engine::Json& args) {
        MobileAdsManager* m = MobileAdsManager::Instance();
        if (!m) return;
        // The argument comes from content, so its type is tested before it is read; a wrong one is
        // logged and leaves the popup open.
        if (args.empty() || !args[0].is_number_integer()) {
            Logger::LogError(MobileAdsManager::LogTag, "SetConsentStatus needs the argument 0 or 1");
            return;
        }
        m->SetConsentStatus(args[0].get<int>());
        IPopupQueue::HidePopupHolding(button);
    });
    // The value itself is not important: initialising the constant runs the lambda, and that
    // defines the reaction during static initialisation, before any scene needs it.
    return true;
}();

}  // namespace

const char* userLocationName(UserLocation l) {
    switch (l) {
        case UserLocation::Unknown: return "Unknown";
        case UserLocation::InEEA: return "InEEA";
        case UserLocation::NotInEEA: return "NotInEEA";
    }
    return "Unknown";
}

void MobileAdsManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("retryLoadIfFailed", retryLoadIfFailed);
    f("retryWaitTime", retryWaitTime);
    f("showConsentPopup", showConsentPopup);
    f("consentPopupId", consentPopupId);
    f("showAdAreaInEditor", showAdAreaInEditor);
}

// ---------------------------------------------------------------- save record

void MobileAdsManager::Awake() {
    // When registration is refused, this object neither joins the save manager nor loads a record;
    // Start makes the matching test.
    if (!registerInstance()) return;
    if (SaveManager* store = SaveManager::Instance()) store->Register(*this);
    // Start decides by the consent answer, so the record has to be read by then.
    LoadSave();
}

void MobileAdsManager::LoadSave() {
    SaveManager* store = SaveManager::Instance();
    // Without a save manager or a record the defaults hold: ads are not removed and consent is
    // Unknown.
    std::optional<engine::Json> record = store ? store->LoadSave(*this) : std::nullopt;
    adsRemoved_ = record && engine::json::getBool(*record, "ads_removed");
    const engine::Json& stored = record ? engine::json::member(*record, "consent_status") : engine::Json();
    // Only a whole number of the enumeration is an answer. Anything else (a damaged or edited file:
    // true, 1.5, a word) asks again rather than guessing, and the file is kept aside before the
    // next save replaces it.
    const bool whole = stored.is_number_integer() || stored.is_number_unsigned();
    // The 0 that stands in for a value of the wrong type lies inside the accepted range, which is
    // why the next line has to test `whole` again.
    const int64_t status = whole ? stored.get<int64_t>() : 0;
    // The range test protects the cast. A stored 7 becomes Unknown without a damage note, while a
    // stored 1.5 becomes Unknown and is noted below.
    consentStatus_ = whole && status >= 0 && status <= 2 ? static_cast<ConsentType>(status) : ConsentType::Unknown;
    // A null counts as no answer yet, not as damage. The excerpt stops at 60 bytes so that a huge
    // value does not fill the note.
    if (!stored.is_null() && !whole)
        if (store) store->noteDamagedValue(SaveId(), "consent_status holds " + engine::json::write(stored).substr(0, 60) + ", not an answer");
}

engine::Json MobileAdsManager::Save() {
    engine::Json record = engine::Json::object();
    record["ads_removed"] = adsRemoved_;
    // Stored as the enumeration's number, the form LoadSave accepts. Renumbering ConsentType would
    // therefore change the meaning of existing saves.
    record["consent_status"] = static_cast<int>(consentStatus_);
    return record;
}

// ---------------------------------------------------------------- start-up and consent

void MobileAdsManager::Start() {
    if (!isRegisteredInstance()) return;
    const MobileAdsSettings& settings = MobileAdsSettings::Instance();
    // The lookup is made only where its result can matter. With an answer already stored, or a
    // setting that is the same for every location, start-up goes on at once.
    if (consentStatus_ == ConsentType::Unknown && settings.consentSetting == ConsentSetting::RequireOnlyInEEA) {
        Logger::Log(LogTag, "User consent is unknown and the consent setting is \"require only in EEA\", checking is user is in EEA now...");
        // The question may be needed: it keeps its place before the popups that come up after it.
        if (IPopupQueue* popups = IPopupQueue::Lookup(); popups && showConsentPopup) popups->Reserve(consentPopupId);
        // InitializeAds is not called on this branch, because both ends of the routine reach it
        // through setUserLocation.
        startRoutine(checkUserLocation());
    } else {
        InitializeAds();
    }
}

bool MobileAdsManager::acceptableConsentHost(const std::string& host, std::string& why) {
    if (engine::WebRequestSystem::isHttps(host) || engine::WebRequestSystem::isLoopbackHttp(host)) return true;
    why = "the consent host must be an https:// address (plain http only to 127.0.0.1)";
    return false;
}

std::string MobileAdsManager::consentUrl(std::string& why) const {
    // The override wins over the settings, and a headless run accepts no other source, so it makes
    // no request unless a host was given. An empty result means no request, with the reason in
    // `why`.
    std::string host = consentHostOverride;
    if (host.empty()) {
        if (engine::App::isHeadless()) {
            why = "no consent host is given for this headless run (--consent-host)";
            return "";
        }
        host = MobileAdsSettings::Instance().consentHost;
        if (host.empty()) {
            why = "no consent host is set";
            return "";
        }
    }
    // Both sources pass through this check, so an override has to meet the same rule as the
    // configured host.
    if (!acceptableConsentHost(host, why)) return "";
    while (!host.empty() && host.back() == '/') host.pop_back();
    // The trailing slashes are gone by now, so a host written with one or several of them gives
    // the same URL as a host without.
    return host + ConsentPath;
}

engine::Routine MobileAdsManager::checkUserLocation() {
    std::string why;
    const std::string url = consentUrl(why);
    if (url.empty()) {
        Logger::LogWarning(LogTag, "Error when checking users location, error: " + why);
        // Start-up must go on without a URL too. Unknown counts as a place where consent is
        // needed, so this leads to the question instead of ending silently.
        setUserLocation(UserLocation::Unknown);
        co_return;
    }
    const MobileAdsSettings& settings = MobileAdsSettings::Instance();
    // The lower bound of 1 keeps a negative limit from turning into an enormous size_t: -1 becomes
    // 1, not the largest value.
    auto held = engine::WebRequest::get(url, {}, settings.consentTimeoutSeconds,
                                        static_cast<size_t>(std::max(1, settings.consentMaxAnswerBytes)));
    engine::WebRequest* request = held.get();  // `held` keeps it alive while the routine waits
    co_await engine::WaitUntil([request] { return request->isDone; });

    // Stays Unknown unless a valid answer replaces it, so a failed request and an unreadable body
    // end the same way and differ only in the log.
    UserLocation location = UserLocation::Unknown;
    if (!request->succeeded) {
        Logger::LogWarning(LogTag, "Error when checking users location, error: " + request->error);
    } else if (std::optional<UserLocation> answered = LocationFromAnswer(request->body)) {
        location = *answered;
    } else {
        Logger::LogWarning(LogTag, "Could not parse response, invalid or unexpected format");
    }
    // `request` points into what `held` keeps, so neither it nor the body may be used from here
    // on.
    held.reset();
    setUserLocation(location);
}

std::optional<UserLocation> MobileAdsManager::LocationFromAnswer(const std::string& body) {
    engine::Json answer;
    // Anything but a JSON object with a boolean under the expected key gives no answer, and the
    // caller then keeps Unknown. A string "true" or a number 1 is refused as well.
    if (!engine::json::parse(body, answer) || !answer.is_object()) return std::nullopt;
    auto it = answer.find("is_request_in_eea_or_unknown");
    if (it == answer.end() || !it->is_boolean()) return std::nullopt;
    // By the wording of the key, true also covers an unknown location; only false proves that the
    // player is outside.
    return it->get<bool>() ? UserLocation::InEEA : UserLocation::NotInEEA;
}

void MobileAdsManager::setUserLocation(UserLocation location) {
    userLocation = location;
    Logger::Log(LogTag, std::string("User location: ") + userLocationName(location));
    // The location has to be stored before this call, because RequireUserConsent reads it there.
    InitializeAds();
}

bool MobileAdsManager::RequireUserConsent(ConsentSetting setting, UserLocation location) {
    switch (setting) {
        case ConsentSetting::NotRequired: return false;
        case ConsentSetting::RequireAll: return true;
        // Unknown is treated like InEEA, so a failed lookup asks for consent and does not skip it.
        case ConsentSetting::RequireOnlyInEEA: return location != UserLocation::NotInEEA;
    }
    // A setting outside the enumeration errs on the side of asking.
    return true;
}

bool MobileAdsManager::RequireUserConsent() const {
    return RequireUserConsent(MobileAdsSettings::Instance().consentSetting, userLocation);
}

void MobileAdsManager::InitializeAds() {
    // Several paths lead here, and a location lookup may finish after the player has already
    // answered. The flag lets only the first completed start-up build the adapters.
    if (isAdsInitialized) return;
    Logger::Log(LogTag, "Initializing ads");
    if (RequireUserConsent()) {
        if (consentStatus_ == ConsentType::Unknown) {
            Logger::Log(LogTag, "Consent is required and has not been given, ads will not be initialized or requested");
            // isAdsInitialized stays false on this way out, so SetConsentStatus comes back here
            // with the player's answer. With showConsentPopup off, no question appears and some
            // other caller has to supply the answer.
            if (IPopupQueue* popups = IPopupQueue::Lookup(); popups && showConsentPopup) popups->ShowInTurn(consentPopupId);
            return;
        }
        Logger::Log(LogTag, std::string("Consent type is set to: ") + consentTypeName(consentStatus_));
    }
    // No question is due any more, either because none is needed or because it has been answered,
    // so its place in the queue is given up. The call is made whether or not Start reserved one.
    if (IPopupQueue* popups = IPopupQueue::Lookup()) popups->Release(consentPopupId);
    CreateAdNetworkHandlers();
    // Set once the adapters exist, since loads and shows test it, and before OnInitialized, so
    // that a listener can request an ad straight away.
    isAdsInitialized = true;
    OnInitialized.invoke();
}

void MobileAdsManager::SetConsentStatus(int consentStatus) {
    // The numbers used by content are mapped by hand, so they do not depend on how ConsentType is
    // numbered. Any other number is logged and changes nothing.
    if (consentStatus == 1) SetConsentStatus(ConsentType::Personalized);
    else if (consentStatus == 0) SetConsentStatus(ConsentType::NonPersonalized);
    else
        Logger::LogError(LogTag, "Invalid constent status: " + std::to_string(consentStatus) +
                                     ". Must be either 0 (non-personalized) or 1 (personalized)");
}

void MobileAdsManager::SetConsentStatus(ConsentType consentStatus) {
    Logger::Log(LogTag, std::string("Setting consent status to: ") + consentTypeName(consentStatus));
    // Assigned first, because both the save and InitializeAds below read this member.
    consentStatus_ = consentStatus;
    // The player's answer is kept at once: a game killed right after it does not ask again.
    if (SaveManager* store = SaveManager::InstanceIfExists()) store->Save();
    // Running adapters only need to hear of the change; before that, the answer may be just what
    // start-up was waiting for.
    if (isAdsInitialized) {
        for (auto& [id, handler] : networkHandlers) handler->SetConsentStatus(consentStatus_);
    } else {
        InitializeAds();
    }
}

void MobileAdsManager::RemoveAds() {
    if (adsRemoved_) {
        Logger::Log(LogTag, "RemoveAds: Ads already removed");
        return;
    }
    Logger::Log(LogTag, "Removing ads");
    // Set before the adapters are told, so code that reacts to them already finds AreAdsEnabled
    // false. Reward ads do not depend on this flag.
    adsRemoved_ = true;
    if (isAdsInitialized)
        for (auto& [id, handler] : networkHandlers) handler->AdsRemoved();
    // Raised even when ads have not started, so listeners can react at any time; a repeated call
    // returns above without raising it.
    OnAdsRemoved.invoke();
}

// ---------------------------------------------------------------- adapters

AdNetworkHandler* MobileAdsManager::CreateAdNetworkHandler(const std::string& networkId, std::string& failure) {
    // Ad types that select the same network share one adapter. With banners and reward ads on one
    // network, the map holds a single entry that has both enabled flags set.
    if (AdNetworkHandler* existing = handlerFor(networkId)) return existing;
    std::unique_ptr<AdNetworkHandler> handler;
    if (networkId == MobileAdsSettings::AdMobNetworkId) handler = std::make_unique<AdMobNetworkHandler>();
    else if (networkId == MobileAdsSettings::MoPubNetworkId) handler = std::make_unique<MoPubNetworkHandler>();
    if (!handler) {
        failure = "Unknown ad network id: " + networkId;
        return nullptr;
    }
    // Taken before the move empties `handler`. The map owns the adapter, so the pointer is valid
    // only while its entry stays there.
    AdNetworkHandler* raw = handler.get();
    networkHandlers[networkId] = std::move(handler);
    return raw;
}

void MobileAdsManager::CreateAdNetworkHandlers() {
    // This destroys any earlier adapters, so pointers obtained from handlerFor must not be kept
    // across it.
    networkHandlers.clear();
    std::string failure;
    if (AreBannerAdsEnabled()) {
        if (AdNetworkHandler* h = CreateAdNetworkHandler(MobileAdsSettings::Instance().SelectedBannerAdNetworkId(), failure)) {
            // The adapter refuses banner requests without this flag, which matters when it was
            // created for another ad type only.
            h->bannerAdsEnabled = true;
            h->OnBannerAdLoading.add([this] { OnBannerAdLoading.invoke(); });
            h->OnBannerAdLoaded.add([this] { OnBannerAdLoaded.invoke(); });
            h->OnBannerAdFailedToLoad.add([this] {
                // The handler's state and load function are passed as member pointers, so one
                // retry routine serves all three ad types.
                onLoadFailed(bannerRetryRoutine, &MobileAdsManager::BannerAdState, &MobileAdsManager::LoadBannerAd, OnBannerAdFailedToLoad);
            });
            h->OnBannerAdShown.add([this] { OnBannerAdShown.invoke(); });
            h->OnBannerAdHidden.add([this] { OnBannerAdHidden.invoke(); });
        } else {
            Logger::LogError(LogTag, "Could not create banner AdNetworkHandler: " + failure);
        }
    }
    if (AreInterstitialAdsEnabled()) {
        if (AdNetworkHandler* h = CreateAdNetworkHandler(MobileAdsSettings::Instance().SelectedInterstitialAdNetworkId(), failure)) {
            h->interstitialAdsEnabled = true;
            h->OnInterstitialAdLoading.add([this] { OnInterstitialAdLoading.invoke(); });
            h->OnInterstitialAdLoaded.add([this] { OnInterstitialAdLoaded.invoke(); });
            h->OnInterstitialAdShowing.add([this] { OnInterstitialAdShowing.invoke(); });
            h->OnInterstitialAdShown.add([this] { OnInterstitialAdShown.invoke(); });
            h->OnInterstitialAdFailedToLoad.add([this] {
                onLoadFailed(interstitialRetryRoutine, &MobileAdsManager::InterstitialAdState,
                             &MobileAdsManager::LoadInterstitialAd, OnInterstitialAdFailedToLoad);
            });
            h->OnInterstitialAdClosed.add([this] {
                // The callback from the latest show request runs first, then the event for general
                // listeners.
                if (onInterstitialAdClosedCallback) onInterstitialAdClosedCallback();
                OnInterstitialAdClosed.invoke();
            });
        } else {
            Logger::LogError(LogTag, "Could not create interstitial AdNetworkHandler: " + failure);
        }
    }
    if (AreRewardAdsEnabled()) {
        if (AdNetworkHandler* h = CreateAdNetworkHandler(MobileAdsSettings::Instance().SelectedRewardAdNetworkId(), failure)) {
            h->rewardAdsEnabled = true;
            h->OnRewardAdLoading.add([this] { OnRewardAdLoading.invoke(); });
            h->OnRewardAdLoaded.add([this] { OnRewardAdLoaded.invoke(); });
            h->OnRewardAdShowing.add([this] { OnRewardAdShowing.invoke(); });
            h->OnRewardAdShown.add([this] { OnRewardAdShown.invoke(); });
            h->OnRewardAdFailedToLoad.add([this] {
                onLoadFailed(rewardRetryRoutine, &MobileAdsManager::RewardAdState, &MobileAdsManager::LoadRewardAd, OnRewardAdFailedToLoad);
            });
            h->OnRewardAdClosed.add([this] {
                if (onRewardAdClosedCallback) onRewardAdClosedCallback();
                OnRewardAdClosed.invoke();
            });
            h->OnRewardAdGranted.add([this](const std::string& id, double amount) {
                // Closing and granting are reported separately, so a caller that hands out a
                // reward has to do it from this callback and not from the close.
                if (onRewardGrantedCallback) onRewardGrantedCallback(id, amount);
                OnRewardAdGranted.invoke(id, amount);
            });
        }  // a reward adapter that cannot be made is passed over without a log line
    }
    for (auto& [id, handler] : networkHandlers) {
        // This loop runs after all the wiring: a shared adapter needs every enabled flag before it
        // starts, and reports made during its initialisation already have listeners. Consent goes
        // first so that DoInitialize can read it.
        handler->SetConsentStatus(consentStatus_);
        handler->Initialize();
    }
}

AdNetworkHandler* MobileAdsManager::handlerFor(const std::string& networkId) const {
    auto it = networkHandlers.find(networkId);
    return it == networkHandlers.end() ? nullptr : it->second.get();
}

void MobileAdsManager::onLoadFailed(engine::RoutineHandle& retry, AdState (MobileAdsManager::*state)() const,
                                    void (MobileAdsManager::*load)(), const AdEvent& failedEvent) {
    if (retryLoadIfFailed) {
        // A retry that is still waiting is ended first, so at most one is pending for each ad
        // type.
        if (retry) EndRoutine(retry);
        retry = BeginRoutine(retryLoad(state, load));
    }
    // Raised after the retry is scheduled, so a listener that asks for a load itself replaces the
    // waiting retry and does not add to it.
    failedEvent.invoke();
}

engine::Routine MobileAdsManager::retryLoad(AdState (MobileAdsManager::*state)() const, void (MobileAdsManager::*load)()) {
    co_await engine::WaitForSeconds(retryWaitTime);
    // The state is read after the wait, not at the failure. If another load has begun or an ad is
    // ready by then, the state is no longer None and the retry does nothing.
    if ((this->*state)() == AdState::None) (this->*load)();
}

// ---------------------------------------------------------------- queries

bool MobileAdsManager::AreAdsEnabled() const { return !adsRemoved_ && MobileAdsSettings::Instance().adsEnabled; }
bool MobileAdsManager::AreBannerAdsEnabled() const { return AreAdsEnabled() && MobileAdsSettings::Instance().AreBannerAdsEnabled(); }
bool MobileAdsManager::AreInterstitialAdsEnabled() const {
    return AreAdsEnabled() && MobileAdsSettings::Instance().AreInterstitialAdsEnabled();
}
// AreAdsEnabled is left out on purpose of the rule for reward ads: having removed the other ads
// does not switch them off.
bool MobileAdsManager::AreRewardAdsEnabled() const { return MobileAdsSettings::Instance().AreRewardAdsEnabled(); }

// A result that is not null says that the selected network has an adapter, not that banners are
// enabled on it. It may have been created for another ad type, and then its own flag check refuses
// the request.
AdNetworkHandler* MobileAdsManager::BannerAdHandler() const { return handlerFor(MobileAdsSettings::Instance().SelectedBannerAdNetworkId()); }
AdNetworkHandler* MobileAdsManager::InterstitialAdHandler() const {
    return handlerFor(MobileAdsSettings::Instance().SelectedInterstitialAdNetworkId());
}
AdNetworkHandler* MobileAdsManager::RewardAdHandler() const { return handlerFor(MobileAdsSettings::Instance().SelectedRewardAdNetworkId()); }

AdState MobileAdsManager::BannerAdState() const {
    AdNetworkHandler* h = BannerAdHandler();
    // Without an adapter the state reads as None, the same as when nothing is loaded.
    return h ? h->BannerAdState : AdState::None;
}
AdState MobileAdsManager::InterstitialAdState() const {
    AdNetworkHandler* h = InterstitialAdHandler();
    return h ? h->InterstitialAdState : AdState::None;
}
AdState MobileAdsManager::RewardAdState() const {
    AdNetworkHandler* h = RewardAdHandler();
    return h ? h->RewardAdState : AdState::None;
}

float MobileAdsManager::GetBannerHeightInPixels() const {
    AdNetworkHandler* h = BannerAdHandler();
    // No adapter means no banner, so layout code gets 0 pixels to keep free.
    return h ? h->GetBannerHeightInPixels() : 0.0f;
}
BannerPosition MobileAdsManager::GetBannerPosition() const {
    AdNetworkHandler* h = BannerAdHandler();
    return h ? h->GetBannerPosition() : BannerPosition::Bottom;
}

// ---------------------------------------------------------------- loads and shows

void MobileAdsManager::LoadBannerAd() {
    // Too early or after the removal of ads, the request is dropped without a log line; it is not
    // remembered for later.
    if (!isAdsInitialized || adsRemoved_) return;
    AdNetworkHandler* h = BannerAdHandler();
    if (!h) {
        Logger::LogWarning(LogTag, "Banner ads are not enabled");
        return;
    }
    // This load takes the place of a waiting retry. The handle is then emptied so that the ended
    // routine is not ended again by a later failure.
    if (bannerRetryRoutine) EndRoutine(bannerRetryRoutine);
    bannerRetryRoutine = {};
    h->LoadBannerAd();
}

void MobileAdsManager::ShowBannerAd() {
    if (!isAdsInitialized || adsRemoved_) return;
    if (AdNetworkHandler* h = BannerAdHandler()) h->ShowBannerAd();
    else Logger::LogWarning(LogTag, "Banner ads are not enabled");
}

void MobileAdsManager::HideBannerAd() {
    if (!isAdsInitialized || adsRemoved_) return;
    if (AdNetworkHandler* h = BannerAdHandler()) h->HideBannerAd();
    else Logger::LogWarning(LogTag, "Banner ads are not enabled");
}

void MobileAdsManager::LoadInterstitialAd() {
    if (!isAdsInitialized || adsRemoved_) return;
    AdNetworkHandler* h = InterstitialAdHandler();
    if (!h) {
        Logger::LogWarning(LogTag, "Interstitial ads are not enabled");
        return;
    }
    if (interstitialRetryRoutine) EndRoutine(interstitialRetryRoutine);
    interstitialRetryRoutine = {};
    h->LoadInterstitialAd();
}

bool MobileAdsManager::ShowInterstitialAd(std::function<void()> onFinished) {
    // On this early way out onFinished is dropped without being run, so a caller that gets false
    // has to continue by itself.
    if (!isAdsInitialized || adsRemoved_) return false;
    AdNetworkHandler* h = InterstitialAdHandler();
    if (!h) {
        Logger::LogWarning(LogTag, "Interstitial ads are not enabled");
        return false;
    }
    // Stored before the show begins, because the close handler reads it and an adapter may report
    // before the call returns.
    onInterstitialAdClosedCallback = std::move(onFinished);
    return h->ShowInterstitialAd();
}

void MobileAdsManager::LoadRewardAd() {
    // adsRemoved_ is not tested here or in ShowRewardAd, in line with AreRewardAdsEnabled.
    if (!isAdsInitialized) return;
    AdNetworkHandler* h = RewardAdHandler();
    if (!h) {
        Logger::LogWarning(LogTag, "Reward ads are not enabled");
        return;
    }
    if (rewardRetryRoutine) EndRoutine(rewardRetryRoutine);
    rewardRetryRoutine = {};
    h->LoadRewardAd();
}

bool MobileAdsManager::ShowRewardAd(std::function<void()> onClosedCallback,
                                    std::function<void(const std::string&, double)> onGrantedCallback) {
    if (!isAdsInitialized) return false;
    AdNetworkHandler* h = RewardAdHandler();
    if (!h) {
        Logger::LogWarning(LogTag, "Reward ads are not enabled");
        return false;
    }
    // Both callbacks are replaced together, even by empty ones, so a grant cannot reach the
    // callback of an earlier caller.
    onRewardAdClosedCallback = std::move(onClosedCallback);
    onRewardGrantedCallback = std::move(onGrantedCallback);
    // False also covers the case where nothing was loaded; the adapter then starts a load, and the
    // player has to ask again.
    return h->ShowRewardAd();
}

}  // namespace game
