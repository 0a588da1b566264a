/*
 * Sends the level-complete coin images to the coin counter and counts it up as they land. Awake
 * gathers the images and hooks the next-level button; a press runs SendCoinsUp, which works out
 * the start and end balances, and then the SendCoins routine, which launches the flights. The
 * landing callbacks share from_, to_ and landed_ through this component, so those must be set
 * before the routine starts. A level start moves everything back to the button.
 */
#include "game/economy/CoinAnimationFinish.h"

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/time/World.h"
#include "engine/ui/Image.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelScreen.h"
#include "game/economy/CoinAnimationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"

namespace game {

FD_COMPONENT(CoinAnimationFinish);

void CoinAnimationFinish::visit(engine::Fields& f) {
    f("CoinTarget", CoinTarget);
}

void CoinAnimationFinish::Awake() {
    _coins.clear();
    // The loops below start at entry 1 and the flight count is one less than the list's size,
    // because entry 0 stands for this object itself rather than for a coin.
    gameObject()->forEachInHierarchy([this](engine::GameObject& g) { _coins.emplace_back(&g); });
    _controller = engine::World::current().findObjectOfType<GameController>(true);
    // The button comes from the controller, so it must be fetched before the listener is added and
    // before moveToButton reads its position.
    if (GameController* controller = _controller.get()) _btnNextLevel = controller->btnNextLevel;
    engine::Ref<CoinAnimationFinish> self(this);
    if (engine::Button* next = _btnNextLevel.get()) next->onClick.addListener([self] {
        if (CoinAnimationFinish* c = self.get()) c->OnNextClicked();
    });
    _animator = getComponent<engine::Animator>();
    if (engine::Animator* a = _animator.get()) a->setEnabled(false);
    moveToButton();
}

// Paired with OnDisable, so a disabled component gets no level-start resets.
void CoinAnimationFinish::OnEnable() {
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &CoinAnimationFinish::Reset);
}

void CoinAnimationFinish::OnDisable() {
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &CoinAnimationFinish::Reset);
}

void CoinAnimationFinish::Update() {
    if (engine::App::isDevelopmentBuild() && engine::Input::keyDown(engine::Key::Space))
        EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, EventParam());
}

void CoinAnimationFinish::moveToButton() {
    if (engine::Button* next = _btnNextLevel.get()) transform().setPosition(next->transform().position());
}

void CoinAnimationFinish::Reset(EventParam&) {
    moveToButton();
    for (size_t i = 1; i < _coins.size(); ++i)
        if (engine::GameObject* coin = _coins[i].get()) coin->transform().setLocalPosition(engine::Vec3(0));
}

// Shows or hides only the Image and leaves the object active, while putting the coin back on its
// parent's origin.
void CoinAnimationFinish::resCoins(engine::GameObject& tr, bool _boolean) {
    if (engine::Image* image = tr.getComponent<engine::Image>()) image->setEnabled(_boolean);
    tr.transform().setLocalPosition(engine::Vec3(0));
}

void CoinAnimationFinish::showCoins(int value) {
    if (CoinAnimationManager* counter = CoinAnimationManager::InstanceIfExists()) counter->SetCoinsText(value);
}

engine::RectTransform* CoinAnimationFinish::target() const {
    if (engine::RectTransform* t = CoinTarget.get()) return t;
    // Unset in content: the coin counter's icon.
    CoinAnimationManager* counter = CoinAnimationManager::InstanceIfExists();
    return counter ? counter->animateToMarker.get() : nullptr;
}

void CoinAnimationFinish::OnNextClicked() {
    if (engine::Animator* a = _animator.get()) a->setEnabled(true);
    SendCoinsUp();
}

void CoinAnimationFinish::SendCoinsUp() {
    // The counter counts from the balance before the level's coins to the balance now.
    GameManager* manager = GameManager::InstanceIfExists();
    to_ = manager ? manager->NumCoins : 0;
    int paid = 0;
    if (GameController* controller = _controller.get())
        if (engine::GameObject* level = controller->currentLevelScreen.get())
            if (LevelScreen* screen = level->getComponent<LevelScreen>(); screen && screen->coinsPaid)
                paid = std::max(0, screen->coinsEarned);
    // Coins not yet paid, or a missing level screen, leave paid at 0, so the count starts and ends
    // on the balance. With a balance of 120 and 20 coins paid, it runs from 100 to 120.
    from_ = to_ - paid;
    landed_ = 0;
    startRoutine(SendCoins());
}

engine::Routine CoinAnimationFinish::SendCoins() {
    engine::GameObject* self = gameObject();
    for (int i = 0; i < self->childCount(); ++i) resCoins(*self->child(i), true);
    co_await engine::WaitForSeconds(kGatherSeconds);
    // The gathering animation has had its time; the animator goes off before the first tween so
    // that the two do not both drive the coins.
    if (engine::Animator* a = _animator.get()) a->setEnabled(false);
    const int flying = static_cast<int>(_coins.size()) - 1;
    // Without coin images there is no landing to update the counter, so it goes straight to the
    // final balance.
    if (flying <= 0) showCoins(to_);
    engine::Ref<CoinAnimationFinish> me(this);
    for (size_t i = 0; i < _coins.size(); ++i) {
        co_await engine::WaitForSeconds(kGapSeconds);
        // The wait comes before this skip, so the first coin leaves after two gaps, about 0.04 s.
        if (i == 0) continue;
        engine::GameObject* coin = _coins[i].get();
        engine::RectTransform* to = target();
        if (!coin || !to) continue;
        engine::Ref<engine::GameObject> c(coin);
        // Copied into the callback so that a flight keeps the balances it was launched with, even
        // if SendCoinsUp runs again.
        const int from = from_, total = to_;
        engine::Tween::move(coin->transform(), to->transform().position(), kFlySeconds)->onComplete([me, c, flying, from, total] {
            CoinAnimationFinish* owner = me.get();
            engine::GameObject* landed = c.get();
            if (!owner || !landed) return;
            owner->resCoins(*landed, false);
            owner->landed_ = std::min(flying, owner->landed_ + 1);
            // Each landing shows its share of the rise: from 100 to 120 with 10 coins, the third
            // shows 100 + 20 * 3 / 10 = 106, and the tenth exactly 120. The product is taken in 64
            // bits so a large balance cannot overflow it.
            owner->showCoins(from + static_cast<int>(static_cast<long long>(total - from) * owner->landed_ / flying));
        });
    }
}

}  // namespace game
