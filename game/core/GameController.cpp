/*
 * Carries a level from its index to a playable instance and on to whatever follows its end.
 * SetupGame clears the old decorations, then buildLevel, at once or after a pause, replaces the
 * instance and raises the started event. The end comes back as a completed or failed event, which
 * is recorded in levelEnd_ before banners, effects and buttons react to it. NEXT, RETRY and the
 * back key then ask GameManager for the level to start. Much of this runs in delayed callbacks, so
 * the order in which the state is set matters.
 */
#include "game/core/GameController.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/Haptics.h"
#include "engine/services/PublisherSdk.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "game/core/GameManager.h"
#include "game/core/LevelScreen.h"
#include "game/core/LevelVerdict.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/foundation/Logger.h"
#include "game/foundation/Utils.h"
#include "game/pooling/EffectPools.h"
#include "game/runner/Coin3D.h"
#include "game/runner/Feedback.h"
#include "game/runner/InputManager.h"
#include "game/runner/LevelHost.h"
#include "game/runner/RootController.h"
#include "game/services/SoundManager.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/text/LocalizedText.h"
#include "game/ui/tutorial/TutorialManager.h"

namespace game {

FD_COMPONENT(GameController);

namespace {
// Over a level under way the level decides the back key: a run pauses, a level's end goes on.
const bool backKey = [] {
    // Set during static initialisation, before there is a controller, so the callback looks one up
    // at each press. True means the press was used here; false leaves it to the screens.
    ScreenManager::setBackToLevel([] {
        if (GameManager* manager = GameManager::InstanceIfExists())
            if (GameController* controller = manager->gameController.get(); controller && controller->OnBackKey()) return true;
        return false;
    });
    return true;
}();

// The runner's pieces (the progress bar) find the level being played through this.
const bool levelLookup = [] {
    // The level is looked up at each call and not kept, because buildLevel replaces the instance.
    // Callers must expect null.
    LevelHost::setCurrentLevel([]() -> engine::GameObject* {
        GameController* controller = engine::World::current().findObjectOfType<GameController>();
        return controller ? controller->currentLevelScreen.get() : nullptr;
    });
    return true;
}();

constexpr const char* kTag = "GameController";

// A praise word in the player's language, then "!". A word no table has is shown as written.
std::string praiseText(const std::string& word) { return LocalizedText::TranslateOr(GameController::PraiseTerm(word), word) + "!"; }

bool pointerClicked() {
    InputManager* input = InputManager::InstanceIfExists();
    return input && input->isPointerClick();
}

// The sliding feedback panel on a banner object (none when the object or its panel is missing).
Feedback* feedbackOn(engine::GameObject* panel) { return panel ? panel->getComponent<Feedback>() : nullptr; }
}

// Offers the listed fields by name. The end-of-level state (levelEnd_, backWentOn_,
// completionMovedOn_) and the highlight loops are not among them, so a new piece of run state can
// stay out as well.
void GameController::visit(engine::Fields& f) {
    f("levelContainer", levelContainer);
    f("successEffectArray", successEffectArray);
    f("conffettiEffectArray", conffettiEffectArray);
    f("enableConffetti", enableConffetti);
    f("tutorialContainer", tutorialContainer);
    f("actionMenuControllers", actionMenuControllers);
    f("btnNextLevel", btnNextLevel);
    f("btnRetry", btnRetry);
    f("txtLevel", txtLevel);
    f("levelToGoAward", levelToGoAward);
    f("topContainer", topContainer);
    f("levelSuccessFeedback", levelSuccessFeedback);
    f("levelFailFeedback", levelFailFeedback);
    f("levelSuccessTextFeedback", levelSuccessTextFeedback);
    f("levelSoftFailFeedback", levelSoftFailFeedback);
    f("gameplayFeedback", gameplayFeedback);
    f("btnTutorialTap", btnTutorialTap);
    f("congratTextsArray", congratTextsArray);
    f("levels", levels);
    f("currentLevel", currentLevel);
    f("currentLevelScreen", currentLevelScreen);
    f("slideToMoveAnim", slideToMoveAnim);
    f("animFeedback", animFeedback);
}

// Indices count from 0 and names from 1: index 0 gives "Level 1".
std::string GameController::levelName(int levelIndex) { return "Level " + std::to_string(levelIndex + 1); }

// Accepts null, so callers can pass an unset reference without checking it first.
void GameController::show(engine::GameObject* g, bool on) {
    if (g) g->setActive(on);
}

// ---------------------------------------------------------------- subscriptions

void GameController::OnEnable() {
    // OnDisable must undo the same four subscriptions with the same owner and handlers; an event
    // added here needs its counterpart there.
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &GameController::onLevelStarted);
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, this, &GameController::onLevelCompleted);
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::LEVEL_FAILED, this, &GameController::onLevelFailed);
    EventManager::StartListening(GameConstants::MENU_EVENTS::ACTION_MENU_CLICKED, this, &GameController::onActionMenuClicked);
    // The screen manager keeps this callback, so it holds a Ref and checks it at each switch
    // instead of relying on the raw pointer.
    engine::Ref<GameController> self(this);
    if (ScreenManager* screens = ScreenManager::InstanceIfExists())
        screens->SubscribeSwitchingScreens(this, [self](const std::string& from, const std::string& to) {
            if (GameController* c = self.get()) c->OnSwitchingScreens(from, to);
        });
}

void GameController::OnDisable() {
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &GameController::onLevelStarted);
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, this, &GameController::onLevelCompleted);
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_FAILED, this, &GameController::onLevelFailed);
    EventManager::StopListening(GameConstants::MENU_EVENTS::ACTION_MENU_CLICKED, this, &GameController::onActionMenuClicked);
    if (ScreenManager* screens = ScreenManager::InstanceIfExists()) screens->UnsubscribeSwitchingScreens(this);
}

void GameController::Start() {
    engine::Time::setTargetFrameRate(60);
    engine::Ref<GameController> self(this);
    if (engine::Button* next = btnNextLevel.get()) next->onClick.addListener([self] {
        if (GameController* c = self.get()) c->onNextClicked();
    });
    if (engine::Button* retry = btnRetry.get()) retry->onClick.addListener([self] {
        if (GameController* c = self.get()) c->onRetryClicked();
    });
}

// ---------------------------------------------------------------- level setup

void GameController::SetupGame(int levelIndex) {
    // The build is handed over as a callback because clearScreen may hold it back for half a
    // second. Until it runs, currentLevel and currentLevelScreen still describe the previous
    // level.
    clearScreen([this, levelIndex] { buildLevel(levelIndex); });
}

// Resets the state, removes the old instance, creates the new one, prepares its pools and texts,
// and announces it last. An empty level list or an unset template ends the method early: the old
// instance is already on its way out, currentLevel is already changed, and no start is announced
// or reported.
void GameController::buildLevel(int levelIndex) {
    GameManager* manager = GameManager::Instance();
    // The end banners hide this label, so each build has to bring it back.
    if (engine::Text* label = txtLevel.get()) show(label->gameObject(), true);
    // The gameplay tutorial's flag is not cleared here: it is saved once the player has seen the
    // tutorial, and clearing it at every level would bring the tutorial back each time.
    if (!(manager && manager->videoMode)) show(topContainer.get(), true);
    engine::AnalyticsSdk::design(levelIndex == 0 ? "FirstAppLaunch" : "AppLaunch");
    currentLevel = levelIndex;
    // From here the back key no longer acts on the previous level's end. During the pause before a
    // build levelEnd_ still holds that end, and backWentOn_ swallows further presses; both are
    // reset together.
    levelEnd_ = LevelEnd::None;
    backWentOn_ = false;

    if (engine::GameObject* container = levelContainer.get()) {
        // The rising index relies on destroy leaving the child list unchanged during the loop. If
        // children left the list at once, every second one would be skipped.
        for (int i = 0; i < container->childCount(); ++i) engine::destroy(container->child(i));
    }
    hideActionMenu();

    if (levels.empty()) {
        Logger::LogError(kTag, "The level list is empty; no level can be built");
        return;
    }
    const int count = static_cast<int>(levels.size());
    // Templates repeat when the index runs past the list: with 10 templates, level 12 uses slot 2.
    // Adding count before the second remainder keeps a negative index in range, so -1 gives slot
    // 9. currentLevel itself is not wrapped, so the label for level 12 still reads 13.
    const int slot = ((currentLevel % count) + count) % count;
    engine::GameObject* levelTemplate = levels[static_cast<size_t>(slot)].get();
    if (!levelTemplate) {
        Logger::LogError(kTag, "Level template " + std::to_string(slot) + " is not set");
        return;
    }
    currentLevelScreen = engine::World::current().instantiate(*levelTemplate, engine::Vec3(0, 0, 0),
                                                             engine::Quat(1, 0, 0, 0), levelContainer.get());
    reserveCoinBursts(*currentLevelScreen);

    const std::string number = std::to_string(currentLevel + 1);
    // The completed banner gets its number now; the methods that run at the level's end only show
    // it.
    if (Feedback* banner = feedbackOn(levelSuccessFeedback.get()))
        LocalizedText::Show(banner->txtFeedback.get(), "level_completed", {{"LEVEL_NUMBER", number}});
    LocalizedText::Show(txtLevel.get(), "level_number", {{"LEVEL_NUMBER", number}});

    // Raised after the instance, pools and labels are in place, so a listener can already use
    // currentLevelScreen.
    EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, EventParam());

    engine::PublisherSdk::levelStarted(currentLevel + 1);
    engine::AnalyticsSdk::progression(engine::ProgressionStatus::Start, levelName(currentLevel));
}

// Counts coins per burst effect: three coins sharing one effect and two sharing another give one
// reservation of 3 and one of 2. Coins without an effect are left out.
void GameController::reserveCoinBursts(engine::GameObject& level) {
    // Each coin leaves a burst where it lands, and all of a level's coins may be taken within a
    // burst's lifetime: the bursts' pools hold a copy for every coin before the run starts, so no
    // pick-up makes one. The pools outlive the level, so they grow only for a level with more coins.
    std::vector<std::pair<engine::GameObject*, int>> bursts;
    for (Coin3D* coin : level.getComponentsInChildren<Coin3D>(true)) {
        engine::GameObject* effect = coin->endParticle.get();
        if (!effect) continue;
        auto it = std::find_if(bursts.begin(), bursts.end(), [&](const auto& b) { return b.first == effect; });
        if (it == bursts.end()) bursts.emplace_back(effect, 1);
        else ++it->second;
    }
    for (const auto& [effect, coins] : bursts) EffectPools::instance().Reserve(*effect, coins);
}

// Hides the buttons and banners and stops the effects at once; only the callback may wait. The
// pause depends on saved progress, not on the level asked for: with LastCompletedLevel at -1, or
// with no manager, the callback runs before this method returns, so callers must be ready for both
// timings.
void GameController::clearScreen(std::function<void()> callback) {
    if (engine::Button* b = btnNextLevel.get()) show(b->gameObject(), false);
    if (engine::Button* b = btnRetry.get()) show(b->gameObject(), false);
    for (engine::GameObject* panel :
         {levelSuccessFeedback.get(), levelSuccessTextFeedback.get(), levelSoftFailFeedback.get(), levelFailFeedback.get()})
        if (Feedback* f = feedbackOn(panel)) f->Hide({});
    // Both arrays are stopped, since either may have played. After a completion in video mode they
    // hold the same effects, and one effect then gets Stop twice.
    for (auto& effect : successEffectArray)
        if (EffectPlayer* e = effect.get()) e->Stop();
    for (auto& effect : conffettiEffectArray)
        if (EffectPlayer* e = effect.get()) e->Stop();

    GameManager* manager = GameManager::Instance();
    // A new player's first level is built at once; later ones after a short pause.
    if (!manager || manager->LastCompletedLevel == -1) {
        if (callback) callback();
    } else {
        ExecuteAfterTime(0.5f, std::move(callback));
    }
}

// Reports the isEnded flag of the LevelScreen on the level's root, not levelEnd_. Without a level
// or a LevelScreen the answer is false.
bool GameController::isLevelCompleted() const {
    engine::GameObject* level = currentLevelScreen.get();
    const LevelScreen* screen = level ? level->getComponent<LevelScreen>() : nullptr;
    return screen && screen->isEnded;
}

// ---------------------------------------------------------------- level end

void GameController::onLevelStarted(EventParam&) {}

// A soft fail is still a completion: it goes through the same progress, analytics, haptics and
// sound steps and offers NEXT. The two differ only in levelEnd_ and in the banners and effects at
// the end.
void GameController::onLevelCompleted(EventParam&) {
    // Read before anything else reacts: the coins, the banners and the panel all follow it.
    const bool softFail = LevelVerdict::of(currentLevelScreen.get()).softFail;
    // Set before the steps below because levelSoftFailed() and OnBackKey read it, and either may
    // be asked as soon as the level is over.
    levelEnd_ = softFail ? LevelEnd::SoftFail : LevelEnd::Success;
    engine::PublisherSdk::levelCompleted(currentLevel + 1);
    engine::AnalyticsSdk::progression(engine::ProgressionStatus::Complete, levelName(currentLevel));
    engine::Haptics::play(engine::HapticType::Success);
    show(tutorialContainer.get(), false);
    if (TutorialManager* tutorials = TutorialManager::InstanceIfExists()) tutorials->gameplayCompleted = true;
    GameManager* manager = GameManager::Instance();
    // Progress is recorded before NEXT is shown, because onNextClicked works out its level from
    // LastCompletedLevel. Without a manager the completion counts as not having moved on.
    completionMovedOn_ = manager && manager->LevelCompleted(currentLevel);
    if (SoundManager* sound = SoundManager::InstanceIfExists()) sound->Play("level_completed");
    if (engine::Button* next = btnNextLevel.get()) show(next->gameObject(), true);

    // In video mode with confetti turned off nothing more happens: no banners and no highlight,
    // though NEXT is already showing.
    if (manager && manager->videoMode) {
        if (!enableConffetti) return;
        // PlaySuccessEffects reads successEffectArray when its delay ends, so the confetti has to
        // be in place before that call. The assignment also holds for later levels.
        successEffectArray = conffettiEffectArray;
    }
    engine::Ref<GameController> self(this);
    // Runs when the banners' 0.2 s delay is over and waits 1 s more, so NEXT starts to pulse about
    // 1.2 s after the completion. The controller is checked again after each wait, as it may be
    // gone by then.
    auto highlightNext = [self] {
        GameController* c = self.get();
        if (!c) return;
        c->ExecuteAfterTime(1.0f, [self] {
            GameController* c2 = self.get();
            if (!c2) return;
            if (engine::Button* next = c2->btnNextLevel.get()) c2->highlightObject(*next->gameObject());
        });
    };
    // Praise and the success effects are a success's alone.
    if (softFail) PlaySoftFailBanners(highlightNext);
    else PlaySuccessEffects(highlightNext);
}

// Takes the same 0.2 s before the handler as PlaySuccessEffects, so NEXT is highlighted at the
// same moment after either kind of completion.
void GameController::PlaySoftFailBanners(std::function<void()> completionHandler) {
    if (engine::Text* label = txtLevel.get()) show(label->gameObject(), false);
    if (Feedback* banner = feedbackOn(levelSuccessFeedback.get())) banner->Show();
    if (Feedback* banner = feedbackOn(levelSoftFailFeedback.get())) banner->Show();
    ExecuteAfterTime(0.2f, std::move(completionHandler));
}

std::string GameController::PraiseTerm(const std::string& word) {
    std::string term = "praise_";
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char c : word) term += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return term;
}

// The banners show at once; the effects start 0.2 s later, followed by the handler, which may be
// empty. With no praise words the praise panel still shows, with the text it already has.
void GameController::PlaySuccessEffects(std::function<void()> completionHandler) {
    if (engine::Text* label = txtLevel.get()) show(label->gameObject(), false);
    if (Feedback* banner = feedbackOn(levelSuccessFeedback.get())) banner->Show();
    if (Feedback* praise = feedbackOn(levelSuccessTextFeedback.get())) {
        if (!congratTextsArray.empty()) {
            // The pick is used as an index, so the upper bound has to be exclusive: nine words
            // need picks from 0 to 8.
            const int pick = Utils::RandomNumber(0, static_cast<int>(congratTextsArray.size()));
            praise->setText(praiseText(congratTextsArray[static_cast<size_t>(pick)]));
        }
        praise->Show();
    }
    ExecuteAfterTime(0.2f, [this, completionHandler = std::move(completionHandler)] {
        for (auto& effect : successEffectArray)
            if (EffectPlayer* e = effect.get()) e->Play();
        if (completionHandler) completionHandler();
    });
}

// Nothing is recorded with GameManager here, so a failure leaves the progress alone. Video mode
// skips the banner and keeps the level label, but RETRY still appears after 1 s. levelEnd_ is set
// at once, so the back key can already retry during that second.
void GameController::onLevelFailed(EventParam&) {
    levelEnd_ = LevelEnd::Failed;
    engine::PublisherSdk::levelFailed(currentLevel + 1);
    engine::AnalyticsSdk::progression(engine::ProgressionStatus::Fail, levelName(currentLevel));
    GameManager* manager = GameManager::Instance();
    if (!(manager && manager->videoMode)) {
        if (Feedback* banner = feedbackOn(levelFailFeedback.get())) banner->Show();
        if (engine::Text* label = txtLevel.get()) show(label->gameObject(), false);
    }
    ExecuteAfterTime(1.0f, [this] {
        if (engine::Button* retry = btnRetry.get()) {
            show(retry->gameObject(), true);
            highlightObject(*retry->gameObject());
        }
    });
}

void GameController::highlightObject(engine::GameObject& object) {
    // The endless loop of an earlier highlight of this button stops (its punch taken back) and the
    // new one starts from the rest scale: one loop per button, however many levels end.
    auto same = std::find_if(highlights_.begin(), highlights_.end(), [&](const auto& h) { return h.first.get() == &object; });
    if (same != highlights_.end()) {
        if (same->second) same->second->kill();
        highlights_.erase(same);
    }
    // Entries of other buttons that are gone, or whose loops have ended, are dropped here too,
    // which keeps the list from growing.
    std::erase_if(highlights_, [](const auto& h) { return !h.first || !h.second || !h.second->isActive(); });
    engine::Tween::Ptr loop = engine::Sequence::create()
        ->append(engine::Tween::punchScale(object.transform(), engine::Vec3(0.1f), 1.0f, 1, 1.0f))
        ->setLoops(-1);
    // The loop is stored with its button because the next highlight needs this handle to find and
    // kill it.
    highlights_.emplace_back(engine::Ref<engine::GameObject>(&object), std::move(loop));
}

// ---------------------------------------------------------------- buttons

void GameController::onNextClicked() {
    // Arms the hint again, so a click on one of the first two levels can bring it up once more.
    animFeedback = false;
    // Counts from the saved progress, not from currentLevel: with LastCompletedLevel at 7, NEXT
    // starts level 8 even after a replay of level 2.
    if (GameManager* manager = GameManager::Instance()) manager->StartLevel(manager->LastCompletedLevel + 1);
}

void GameController::onRetryClicked() {
    animFeedback = false;
    if (GameManager* manager = GameManager::Instance()) {
        engine::Ref<GameController> self(this);
        engine::Ref<GameManager> gm(manager);
        // When an ad is shown, the restart is left to this callback; otherwise it is made directly
        // below. The callback checks both references because the controller or the manager may be
        // gone when the ad closes.
        const bool adShown = manager->TryShowInterstitialAd([self, gm] {
            if (self && gm) gm->StartLevel(self->currentLevel);
        });
        if (!adShown) manager->StartLevel(currentLevel);
    }
    engine::AnalyticsSdk::progression(engine::ProgressionStatus::Start, levelName(currentLevel));
}

// Checks the ended state before the running state: an ended level still has its runner, and asking
// that first could open the pause popup over the end banners.
bool GameController::OnBackKey() {
    engine::GameObject* level = currentLevelScreen.get();
    if (!level) return false;
    if (levelEnd_ != LevelEnd::None) {
        // Once: the next level is being built, and a second press must not build it twice.
        if (backWentOn_) return true;
        // Set before the click. If the click leads to buildLevel within the same call, which
        // clearScreen allows, buildLevel's reset must come last; set afterwards, the flag would
        // block the back key at the new level's end.
        backWentOn_ = true;
        // A soft fail goes on with NEXT, as a success does; only a failed level retries.
        engine::Button* go = levelEnd_ == LevelEnd::Failed ? btnRetry.get() : btnNextLevel.get();
        // As a tap on the button: its other listeners (the coins flying up) run too.
        if (go) go->onClick.invoke();
        else if (levelEnd_ == LevelEnd::Failed) onRetryClicked();
        else onNextClicked();
        return true;
    }
    const RootController* runner = level->getComponentInChildren<RootController>();
    if (!runner || !runner->gameStarted) return false;
    PopupManager* popups = PopupManager::Instance();
    // Without a popup manager nothing can be opened, so the press is passed on instead of being
    // swallowed.
    if (!popups) return false;
    popups->Show("pause");
    return true;
}

// ---------------------------------------------------------------- menus, hint, screens

void GameController::onActionMenuClicked(EventParam& param) {
    if (param.str() == "shop") hideActionMenu();
}

// Does nothing in video mode, while hideActionMenu works in any mode, so menus can be taken away
// whatever the mode.
void GameController::showActionMenu() {
    GameManager* manager = GameManager::Instance();
    if (actionMenuControllers.empty() || (manager && manager->videoMode)) return;
    for (auto& menu : actionMenuControllers)
        if (IActionMenu* m = menu.get()) m->Show();
}

void GameController::hideActionMenu() {
    for (auto& menu : actionMenuControllers)
        if (IActionMenu* m = menu.get()) m->Hide();
}

void GameController::Update() {
    // Only the first two levels (indices 0 and 1) show the hint, and one click is enough to start
    // it. animFeedback then blocks further clicks, which would each start another routine, until
    // NEXT or RETRY clears it.
    if ((currentLevel == 0 || currentLevel == 1) && !animFeedback && pointerClicked()) {
        startRoutine(StartFeedback());
        animFeedback = true;
    }
}

// Shows the hint 1.5 s after the click that started it; onLevelCompleted hides it again.
engine::Routine GameController::StartFeedback() {
    co_await engine::WaitForSecondsRealtime(1.5f);
    show(tutorialContainer.get(), true);
    startRoutine(CancelFeedback());
}

// Kept as a hook: the hint stays until a level is completed.
engine::Routine GameController::CancelFeedback() { co_await engine::WaitForSecondsRealtime(4.0f); }

void GameController::OnSwitchingScreens(const std::string& fromScreen, const std::string& toScreen) {
    if (fromScreen == GameConstants::nameOf(GameConstants::ScreenID::shop) &&
        toScreen == GameConstants::nameOf(GameConstants::ScreenID::home)) {
        // Back from the shop: the level needs nothing refreshed yet.
    }
}

}  // namespace game
