#include "game/levelend/EndGameCanvas.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/services/Localization.h"
#include "engine/time/World.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelScreen.h"
#include "game/core/LevelVerdict.h"
#include "game/economy/AwardItem.h"
#include "game/economy/AwardPopup.h"
#include "game/economy/CoinAnimationManager.h"
#include "game/foundation/AwardModel.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/foundation/Logger.h"
#include "game/levelend/LevelCompleteHandler.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(EndGameCanvas);

namespace {
constexpr const char* kTag = "EndGameCanvas";
}

void EndGameCanvas::visit(engine::Fields& f) {
    f("panel", panel);
    f("levelsPerGroup", levelsPerGroup);
    f("groupGiftCoins", groupGiftCoins);
    f.check("levelsPerGroup", [this] { return levelsPerGroup > 0; }, "a group holds at least one level");
}

void EndGameCanvas::OnEnable() {
    using E = GameConstants::LEVEL_EVENTS;
    EventManager::StartListening(E::LEVEL_COMPLETED, this, &EndGameCanvas::AppearEffect);
    EventManager::StartListening(E::LEVEL_FAILED, this, &EndGameCanvas::AppearEffect);
    EventManager::StartListening(E::LEVEL_STARTED, this, &EndGameCanvas::onLevelStarted);
    EventManager::StartListening(E::LEVEL_COMPLETED, this, &EndGameCanvas::onLevelCompleted);
}

void EndGameCanvas::OnDisable() {
    using E = GameConstants::LEVEL_EVENTS;
    EventManager::StopListening(E::LEVEL_COMPLETED, this, &EndGameCanvas::AppearEffect);
    EventManager::StopListening(E::LEVEL_FAILED, this, &EndGameCanvas::AppearEffect);
    EventManager::StopListening(E::LEVEL_STARTED, this, &EndGameCanvas::onLevelStarted);
    EventManager::StopListening(E::LEVEL_COMPLETED, this, &EndGameCanvas::onLevelCompleted);
}

void EndGameCanvas::AppearEffect(EventParam&) { startRoutine(AppearEffectAfterSeconds(kRevealSeconds)); }

engine::Routine EndGameCanvas::AppearEffectAfterSeconds(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (engine::RectTransform* p = panel.get()) p->gameObject()->setActive(true);
}

LevelCompleteHandler* EndGameCanvas::handler() const {
    engine::RectTransform* p = panel.get();
    return p ? p->gameObject()->getComponentInChildren<LevelCompleteHandler>(true) : nullptr;
}

void EndGameCanvas::onLevelStarted(EventParam&) {
    stopRoutine(pendingReveal_);
    giftOwed_ = 0;  // paid already; a level begun before the bar filled just does not show it
    if (LevelCompleteHandler* h = handler()) h->Hide();
    // A level started while the gift is still on screen (not by a player's tap: the card covers
    // NEXT) collects it; a new level never runs under it.
    if (giftShown_)
        if (PopupManager* popups = PopupManager::InstanceIfExists())
            if (Popup* award = popups->GetPopupById("award")) award->Hide(false);
}

void EndGameCanvas::onLevelCompleted(EventParam&) {
    LevelCompleteHandler* h = handler();
    if (!h) return;
    h->Hide();
    GameController* controller = engine::World::current().findObjectOfType<GameController>(true);
    // What the level came to, read as it completes (the level is replaced when the next starts).
    engine::GameObject* played = controller ? controller->currentLevelScreen.get() : nullptr;
    const LevelScreen* screen = played ? played->getComponent<LevelScreen>() : nullptr;
    const LevelVerdict verdict = LevelVerdict::of(played);
    // Only a success pays the level's coins; the panel says what was paid.
    h->ShowResult(verdict, screen && !verdict.softFail ? screen->coinsEarned : 0);
    const int group = std::max(1, levelsPerGroup);
    const int level = controller ? std::max(0, controller->currentLevel) : 0;
    stopRoutine(pendingReveal_);
    // The group's last level, completed in order (not a replay from the level list): its gift is
    // paid now, with the completion, and shown once the bar has filled. Whether this completion
    // moves the progress on is asked of the controller when it has recorded it already, else
    // answered the way GameManager.LevelCompleted will.
    giftOwed_ = 0;
    if (GameManager* manager = GameManager::InstanceIfExists(); manager && controller && level % group + 1 == group) {
        const bool recorded = manager->LastCompletedLevel >= level;
        const bool movesOn = recorded ? controller->completionMovedOn() && manager->LastCompletedLevel == level
                                      : level == manager->LastCompletedLevel + 1;
        if (movesOn && groupGiftCoins > 0) {
            giftOwed_ = groupGiftCoins;
            // Saved at once (AddCoins writes the document); the counter follows when the coins fly.
            manager->AddCoins(giftOwed_, false, "level_gift");
            Logger::Log(kTag, "Group gift: " + std::to_string(giftOwed_) + " coins");
        }
    }
    pendingReveal_ = startRoutine(revealLevelComplete(kRevealSeconds, level % group + 1));
}

engine::Routine EndGameCanvas::revealLevelComplete(float seconds, int numCompleted) {
    co_await engine::WaitForSeconds(seconds);
    if (engine::RectTransform* p = panel.get()) p->gameObject()->setActive(true);
    LevelCompleteHandler* h = handler();
    if (!h || !h->gameObject()->activeInHierarchy()) co_return;
    co_await engine::WaitFor(h->startRoutine(h->AnimateLevelComplete(numCompleted, std::max(1, levelsPerGroup))));
    if (giftOwed_ > 0) ShowGroupGift();
}

void EndGameCanvas::ShowGroupGift() {
    PopupManager* popups = PopupManager::InstanceIfExists();
    if (!popups || giftOwed_ <= 0) return;
    const int amount = giftOwed_;
    giftOwed_ = 0;
    // The level's own coins were paid at the completion and fly up with NEXT; the gift flies first,
    // so the counter counts from what it shows now.
    GameController* controller = engine::World::current().findObjectOfType<GameController>(true);
    engine::GameObject* played = controller ? controller->currentLevelScreen.get() : nullptr;
    const LevelScreen* screen = played ? played->getComponent<LevelScreen>() : nullptr;
    const int levelCoins = screen && screen->coinsPaid ? std::max(0, screen->coinsEarned) : 0;
    AwardModel gift("coin", amount);
    gift.title = engine::Localization::getTranslation("level_gift_title");
    giftShown_ = true;
    engine::Ref<EndGameCanvas> self(this);
    popups->Show("award", PopupData{gift}, [self, amount, levelCoins](bool, const std::optional<PopupData>&) {
        EndGameCanvas* canvas = self.get();
        if (!canvas || !canvas->giftShown_) return;
        canvas->giftShown_ = false;
        GameManager* gm = GameManager::InstanceIfExists();
        CoinAnimationManager* coins = CoinAnimationManager::InstanceIfExists();
        PopupManager* pm = PopupManager::InstanceIfExists();
        if (!gm || !coins) return;
        AwardPopup* award = pm ? dynamic_cast<AwardPopup*>(pm->GetPopupById("award")) : nullptr;
        AwardItem* tile = award ? award->awardItem.get() : nullptr;
        engine::RectTransform* from = tile ? &engine::RectTransform::of(*tile->gameObject()) : nullptr;
        const int to = gm->NumCoins - levelCoins;
        coins->AnimateCoins(to - amount, to, from, 100.0f, 0.0f, {});
    });
}

}  // namespace game
