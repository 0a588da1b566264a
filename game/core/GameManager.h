#pragma once
// The player's lasting progress: levels completed, coins, interstitial pacing, the rated flag.
// Starts the first level 0.2 s after it is created, pays and charges coins, decides whether a
// retry may be interrupted by an interstitial, and re-initialises after a language change.
// Keeps the record "game_manager" in the save document.
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/foundation/ISaveable.h"
#include "game/foundation/SingletonComponent.h"

namespace game {

class GameController;

class GameManager : public SingletonComponent<GameManager>, public ISaveable {
public:
    static constexpr const char* LogTag = "GameManager";
    // The highest level progress the game keeps; a stored value beyond it is held to it.
    static constexpr int kMaxLevelProgress = 1000000;

    // Content fields.
    engine::Ref<GameController> gameController;
    bool videoMode = false;
    int startingCoins = 100;
    int timeBetweenAds = 60;        // seconds
    int minLevelsTillNextAd = 2;    // level starts
    int numLevelsTillFirstAd = 3;   // level starts
    engine::Ref<engine::GameObject> adShowingIntercept;
    bool disableLoadSave = false;
    bool disableLevelLocking = false;
    bool freeHints = false;
    int startOnLevel = 0;
    int startWithCoins = 0;

    // State.
    int LastCompletedLevel = -1;
    int NumCoins = 0;
    double NextAdAt = 0;  // ms since 1970-01-01 UTC; not saved
    int NumLevelsTillNextAd = 0;
    bool UserRated = false;
    bool GameIsRunning = false;
    bool StopDrawing = false;

    // ISaveable
    std::string SaveId() const override { return "game_manager"; }
    engine::Json Save() override;
    bool LoadSave();

    void StartLevel(int levelIndex);
    void StartNextLevel() { StartLevel(LastCompletedLevel + 1); }
    bool LevelCompleted(int levelNumber);
    void LevelFailed() { GameIsRunning = false; }
    bool IsLevelLocked(int levelNumber) const;
    void AddCoins(int amount, const std::string& source) { AddCoins(amount, true, source); }
    void AddCoins(int amount, bool setCoinText, const std::string& source);
    void AddCoinsAnimate(int amount, engine::GameObject* fromRect, float startDelay, std::function<void()> task = {});
    bool TryShowInterstitialAd(std::function<void()> onAdFinished = {});
    void changeLanguage(const std::string& language);
    void Initialize();
    bool isCurrentLevelCompleted() const;

    bool Debug_DisableLoadSave() const;
    bool Debug_DisableLevelLocking() const;
    bool Debug_FreeHints() const;
    bool IsVideoModeOn() const { return videoMode; }

    void visit(engine::Fields& f) override;
    void Awake() override;

private:
    engine::Routine startFirstLevel();
    void onInterstitialAdShowing();
    void onInterstitialAdShown();
};

}  // namespace game
