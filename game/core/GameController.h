#pragma once
// Turns a level index into a playable level and reacts to its end: clears the previous level and
// its end-of-level decorations, builds the next instance from the list of level templates, labels
// the HUD, announces the start, and on completion or failure shows banners, effects, sound and
// haptics, reports analytics and offers the next-level or retry button.
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/EffectPlayer.h"
#include "game/core/IActionMenu.h"
#include "game/foundation/BaseController.h"
#include "game/foundation/EventParam.h"

namespace game {

class GameController : public BaseController {
public:
    engine::Ref<engine::GameObject> levelContainer;
    std::vector<engine::Ref<EffectPlayer>> successEffectArray;
    std::vector<engine::Ref<EffectPlayer>> conffettiEffectArray;
    bool enableConffetti = true;
    engine::Ref<engine::GameObject> tutorialContainer;
    std::vector<engine::Ref<IActionMenu>> actionMenuControllers;
    engine::Ref<engine::Button> btnNextLevel;
    engine::Ref<engine::Button> btnRetry;
    engine::Ref<engine::Text> txtLevel;
    int levelToGoAward = 10;
    engine::Ref<engine::GameObject> topContainer;
    // Objects carrying a Feedback panel.
    engine::Ref<engine::GameObject> levelSuccessFeedback;
    engine::Ref<engine::GameObject> levelFailFeedback;
    engine::Ref<engine::GameObject> levelSuccessTextFeedback;
    // The banner of a soft fail, in place of the praise word of a success.
    engine::Ref<engine::GameObject> levelSoftFailFeedback;
    engine::Ref<engine::GameObject> gameplayFeedback;
    engine::Ref<engine::Button> btnTutorialTap;
    std::vector<std::string> congratTextsArray = {"Amazing",   "Extraordinary", "Marvelous",
                                                  "Fabulous",  "Fantastic",     "Awesome",
                                                  "Wonderful", "Spectacular",   "Unbelievable"};
    // The localisation term of a praise word: "praise_" + the word in lower case.
    static std::string PraiseTerm(const std::string& word);
    // Level templates in play order (each root carries the level's LevelScreen).
    std::vector<engine::Ref<engine::GameObject>> levels;
    int currentLevel = 0;
    engine::Ref<engine::GameObject> currentLevelScreen;
    engine::Ref<engine::GameObject> slideToMoveAnim;
    bool animFeedback = false;

    void SetupGame(int levelIndex);
    void clearScreen(std::function<void()> callback);
    bool isLevelCompleted() const;
    void PlaySuccessEffects(std::function<void()> completionHandler);
    // A soft fail's end: the completed banner and the soft-fail banner, no praise, no effects.
    void PlaySoftFailBanners(std::function<void()> completionHandler);
    void highlightObject(engine::GameObject& object);
    void showActionMenu();
    void hideActionMenu();

    void onLevelStarted(EventParam& param);
    void onLevelCompleted(EventParam& param);
    void onLevelFailed(EventParam& param);
    void onActionMenuClicked(EventParam& param);
    void onNextClicked();
    void onRetryClicked();
    // The back key over the level: during a run it opens the pause popup; once the level has
    // completed it goes on as NEXT does (a failed level: as RETRY). False when no run is under way
    // (the home screen before play), so the screens decide.
    bool OnBackKey();
    // The level that ended last came to a soft fail (fewer judges dressed than a success needs).
    bool levelSoftFailed() const { return levelEnd_ == LevelEnd::SoftFail; }
    // The last completion moved the progress on (it was the next level in order, not a replay).
    bool completionMovedOn() const { return completionMovedOn_; }
    void OnSwitchingScreens(const std::string& fromScreen, const std::string& toScreen);

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    engine::Routine StartFeedback();
    engine::Routine CancelFeedback();

private:
    enum class LevelEnd { None, Success, SoftFail, Failed };
    LevelEnd levelEnd_ = LevelEnd::None;
    bool backWentOn_ = false;  // the back key already went on from this level's end
    bool completionMovedOn_ = false;
    void buildLevel(int levelIndex);
    // Sizes the pools of the bursts the level's coins leave, once the level is built.
    void reserveCoinBursts(engine::GameObject& level);
    static std::string levelName(int levelIndex);
    static void show(engine::GameObject* g, bool on);

    // The running highlight loop of each button that has one: a new highlight of the same button
    // replaces its loop, so the loops do not pile up over a session.
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Tween::Ptr>> highlights_;
};

}  // namespace game
