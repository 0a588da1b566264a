/*
 * Holds the player's progress in memory and moves it between the save record, the running level
 * and the services around it. Awake registers the manager with the save store, Initialize fills
 * the fields from the record or from the content's starting values, and a short routine then
 * starts the level after the last completed one. StartLevel and LevelCompleted drive the running
 * flag, the progress and the ad countdown, and the drawing check reads that flag. Completing a
 * level, AddCoins and a language change write the document through the store, whose record for
 * this manager is built by Save().
 */
#include "game/core/GameManager.h"

#include <cstdint>
#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "engine/services/Localization.h"
#include "game/core/GameController.h"
#include "game/core/ICoinCounter.h"
#include "game/foundation/InvokeOnMainThread.h"
#include "game/foundation/Logger.h"
#include "game/foundation/Utilities.h"
#include "game/persistence/RecordReader.h"
#include "game/persistence/SaveManager.h"
#include "game/runner/LevelHost.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MobileAdsManager.h"
#include "game/ui/animation/UIAnimation.h"
#include "game/ui/screens/ScreenManager.h"

namespace game {

FD_COMPONENT(GameManager);

namespace {
// The drawn path (runner/) asks through this whether a stroke may be drawn now.
const bool drawingLookup = [] {
    // Set up while the program loads, before there is a scene, so the manager is looked up on each
    // question and not captured. With no manager the answer is no.
    LevelHost::setDrawingAllowed([] {
        GameManager* game = GameManager::InstanceIfExists();
        return game && game->GameIsRunning && !game->StopDrawing;
    });
    return true;
}();
}  // namespace

void GameManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("gameController", gameController);
    f("videoMode", videoMode);
    f("startingCoins", startingCoins);
    f.within("timeBetweenAds", timeBetweenAds, 0, 86400);
    f.within("minLevelsTillNextAd", minLevelsTillNextAd, 0, 1000);
    f("numLevelsTillFirstAd", numLevelsTillFirstAd);
    f("adShowingIntercept", adShowingIntercept);
    f("disableLoadSave", disableLoadSave);
    f("disableLevelLocking", disableLevelLocking);
    f("freeHints", freeHints);
    f("startOnLevel", startOnLevel);
    f("startWithCoins", startWithCoins);
}

void GameManager::Awake() {
    // A second manager in the scene stays inert: it must not start levels or save a rival record.
    if (!registerInstance()) return;
    // The running flag stays false until StartLevel has set up the first level, so strokes are
    // refused during the opening delay.
    GameIsRunning = false;
    InvokeOnMainThread::CreateInstance();
    // A scene without a save store (the toolbox) keeps the game state for the run only: no warning.
    if (SaveManager* store = SaveManager::InstanceIfExists()) store->Register(*this);
    // Must come before the counter is set and the first level is started, since both read what it
    // puts into NumCoins and LastCompletedLevel.
    Initialize();
    if (auto* counter = ICoinCounter::Lookup()) counter->SetCoinsText(NumCoins);
    startRoutine(startFirstLevel());
}

engine::Routine GameManager::startFirstLevel() {
    co_await engine::WaitForSeconds(0.2f);
    // Scenes without levels (the toolbox) keep the game state for their components only.
    if (!gameController) co_return;
    StartLevel(LastCompletedLevel + 1);
}

// Runs at creation and again after a language change, so the fields it sets are replaced by what
// the record holds.
void GameManager::Initialize() {
    if (LoadSave()) {
        Logger::Log(LogTag, "Found save file.");
    } else {
        Logger::Log(LogTag, "Cannot find save file. Setting initial values...");
        // Progress of -1 means no level is completed yet; the next level is always this plus one,
        // so a new player starts on level 0.
        LastCompletedLevel = -1;
        NumCoins = startingCoins;
        NumLevelsTillNextAd = numLevelsTillFirstAd;
    }
    // The clock counts milliseconds and the setting seconds, so 60 becomes 60000. The wait starts
    // afresh here and a new run never offers an interstitial before it has passed.
    NextAdAt = Utilities::SystemTimeInMilliseconds() + timeBetweenAds * 1000.0;

    // The ad service keeps these handlers; they must not outlive this manager.
    engine::Ref<GameManager> self(this);
    if (MobileAdsManager* ads = MobileAdsManager::InstanceIfExists()) {
        ads->OnInterstitialAdShowing.add([self] {
            if (GameManager* m = self.get()) m->onInterstitialAdShowing();
        });
        ads->OnInterstitialAdShown.add([self] {
            if (GameManager* m = self.get()) m->onInterstitialAdShown();
        });
    }

    // Applied after the record is read, or the loaded values would overwrite them. A startOnLevel
    // of 5 sets progress to 4, so level 5 starts first; 0 leaves the loaded value alone.
    if (engine::App::isDevelopmentBuild()) {
        if (startOnLevel > 0) LastCompletedLevel = startOnLevel - 1;
        if (startWithCoins > 0) NumCoins = startWithCoins;
    }
}

// The intercept object is active from this notification until onInterstitialAdShown switches it
// off again.
void GameManager::onInterstitialAdShowing() {
    if (auto* intercept = adShowingIntercept.get()) intercept->setActive(true);
    UIAnimation::Alpha(*gameObject(), 0.0f, 1.0f, 0.2f)->Play();
}

void GameManager::onInterstitialAdShown() {
    if (auto* intercept = adShowingIntercept.get()) intercept->setActive(false);
}

// Answers false both without a store and without a record, and then no field has been touched, so
// Initialize can fill in the starting values.
bool GameManager::LoadSave() {
    Logger::Log(LogTag, "Loading save object");
    SaveManager* store = SaveManager::InstanceIfExists();
    if (!store) return false;
    std::optional<engine::Json> record = store->LoadSaveObject(SaveId());
    if (!record) return false;
    Logger::Log(LogTag, "Saved object received");
    // Stored numbers are held to what the game can count with: progress from "none yet" to the
    // last level anyone could reach, never fewer than no coins, the ad countdown in a sane window.
    RecordReader read(*record, SaveId());
    NumCoins = read.getInt("num_coins", 0, std::numeric_limits<int>::max());
    NumLevelsTillNextAd = read.getInt("num_levels_till_next_ad", -kMaxLevelProgress, kMaxLevelProgress);
    UserRated = read.getBool("user_rated");
    LastCompletedLevel = read.getInt("last_level_completed", -1, kMaxLevelProgress);
    return true;
}

// The keys must stay the same as those LoadSave reads; renaming one on one side only would lose
// the stored value.
engine::Json GameManager::Save() {
    engine::Json record = engine::Json::object();
    record["last_level_completed"] = LastCompletedLevel;
    record["num_coins"] = NumCoins;
    record["num_levels_till_next_ad"] = NumLevelsTillNextAd;
    record["user_rated"] = UserRated;
    return record;
}

// The level is set up before the running flag goes up, so after a finished or failed level no
// stroke is accepted until SetupGame has returned. Without a controller the start is logged as an
// error but still counts toward the next ad.
void GameManager::StartLevel(int levelIndex) {
    StopDrawing = false;
    if (GameController* controller = gameController.get()) controller->SetupGame(levelIndex);
    else Logger::LogError(LogTag, "No game controller is set; cannot build level " + std::to_string(levelIndex));
    GameIsRunning = true;
    if (NumLevelsTillNextAd > -kMaxLevelProgress) NumLevelsTillNextAd -= 1;  // saturates, never wraps
    AnalyticsManager::sendLevelStartEvent(levelIndex);
}

// Accepts only the level right after the last completed one: with progress 4, level 5 counts,
// while a replay of 3 or a jump to 7 returns false and changes nothing. Progress also stops at
// kMaxLevelProgress, the same ceiling LoadSave applies.
bool GameManager::LevelCompleted(int levelNumber) {
    if (levelNumber != LastCompletedLevel + 1) return false;
    if (LastCompletedLevel >= kMaxLevelProgress) return false;
    GameIsRunning = false;
    // Raised before the save below, because Save() writes the field as it stands.
    LastCompletedLevel += 1;
    // A finished level is never lost to a crash or a killed app: the document is written now.
    if (SaveManager* store = SaveManager::Instance()) store->Save();
    return true;
}

// With progress 4, level 5 is open and level 6 is locked.
bool GameManager::IsLevelLocked(int levelNumber) const {
    return !Debug_DisableLevelLocking() && LastCompletedLevel + 1 < levelNumber;
}

namespace {
// Coins are 32-bit; a sum past either end stays at that end instead of wrapping around.
int addClamped(int a, int b) {
    // The sum is made in 64 bits because overflow of a signed int is undefined and could not be
    // detected afterwards.
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
}  // namespace

void GameManager::AddCoins(int amount, bool setCoinText, const std::string& source) {
    // A negative amount is reported as spending with its sign turned. The lowest int has no
    // positive counterpart, so it is reported as the highest int instead. Zero goes out as earned.
    if (amount < 0) AnalyticsManager::sendSpentCoinEvent(source, amount == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -amount);
    else AnalyticsManager::sendEarnCoinEvent(amount);
    NumCoins = addClamped(NumCoins, amount);
    if (SaveManager* store = SaveManager::Instance()) store->Save();
    if (auto* counter = ICoinCounter::Lookup(); counter && setCoinText) counter->SetCoinsText(NumCoins);
}

// The counter is handed the old and the new balance, so it must be called before NumCoins changes:
// with 100 coins and an amount of 25 it animates from 100 to 125.
void GameManager::AddCoinsAnimate(int amount, engine::GameObject* fromRect, float startDelay, std::function<void()> task) {
    if (auto* counter = ICoinCounter::Lookup()) {
        engine::RectTransform* from = fromRect ? fromRect->getComponent<engine::RectTransform>() : nullptr;
        counter->AnimateCoins(NumCoins, addClamped(NumCoins, amount), from, 100.0f, startDelay, std::move(task));
    }
    NumCoins = addClamped(NumCoins, amount);
    AnalyticsManager::sendEarnCoinEvent(amount);
}

// Both gates must be open: enough level starts and enough time. With a first countdown of 3, the
// third StartLevel brings it to 0 and opens the first gate; it goes on below zero while the time
// gate is still closed.
bool GameManager::TryShowInterstitialAd(std::function<void()> onAdFinished) {
    if (NumLevelsTillNextAd > 0) return false;
    if (NextAdAt > Utilities::SystemTimeInMilliseconds()) return false;
    // Calling an empty std::function throws, so the ad service gets a wrapper that can be called
    // even when no callback was given.
    auto finished = [onAdFinished = std::move(onAdFinished)] {
        if (onAdFinished) onAdFinished();
    };
    MobileAdsManager* ads = MobileAdsManager::InstanceIfExists();
    if (!ads || !ads->ShowInterstitialAd(finished)) return false;
    // Both gates are closed again only once the service has taken the ad; a refused attempt leaves
    // them open for the next call.
    NumLevelsTillNextAd = minLevelsTillNextAd;
    NextAdAt = Utilities::SystemTimeInMilliseconds() + timeBetweenAds * 1000.0;
    return true;
}

// The save comes first because Initialize reads the record back; progress not yet written would be
// replaced by older values. The manager is held through a Ref, as the callback may run after it is
// gone.
void GameManager::changeLanguage(const std::string& language) {
    engine::Ref<GameManager> self(this);
    auto afterSave = [self, language] {
        GameManager* m = self.get();
        if (!m) return;
        if (!engine::Localization::chooseLanguage(language)) {
            // A false answer has two causes: if the language is current after all, only
            // remembering it failed; otherwise it was not accepted.
            if (engine::Localization::currentLanguage() == language)
                Logger::LogWarning(LogTag, "The language " + language + " is used but could not be kept for the next start");
            else
                Logger::LogWarning(LogTag, "Unknown language " + language + "; keeping " + engine::Localization::currentLanguage());
        }
        m->Initialize();
        if (ScreenManager* screens = ScreenManager::InstanceIfExists()) screens->initializeScreens();
    };
    if (SaveManager* store = SaveManager::Instance()) store->Save(afterSave);
    else afterSave();
}

bool GameManager::isCurrentLevelCompleted() const {
    const GameController* controller = gameController.get();
    return controller && controller->isLevelCompleted();
}

// The three debug switches count only in development builds, so content that leaves one on has no
// effect in a release build.
bool GameManager::Debug_DisableLoadSave() const { return engine::App::isDevelopmentBuild() && disableLoadSave; }
bool GameManager::Debug_DisableLevelLocking() const { return engine::App::isDevelopmentBuild() && disableLevelLocking; }
bool GameManager::Debug_FreeHints() const { return engine::App::isDevelopmentBuild() && freeHints; }

}  // namespace game
