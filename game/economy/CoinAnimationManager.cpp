/*
 * Runs the coins that fly to the counter and the number it shows meanwhile. AnimateCoins splits a
 * rise in the balance into coins and starts one coinFlight routine for each; a flight takes a coin
 * from the pool, bursts it outwards, sends it to the marker and reports to
 * IncCoinTextForAnimation. All flights share numCoinsAnimating and animCoinsAmount, so each path
 * out of coinFlight must report exactly one landing, or the count would never settle on the
 * balance.
 */
#include "game/economy/CoinAnimationManager.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Random.h"
#include "game/core/GameManager.h"
#include "game/foundation/Logger.h"
#include "game/services/SoundManager.h"

namespace game {

FD_COMPONENT(CoinAnimationManager);

namespace {
// The game state below reaches the counter through this.
const bool counterLookup = [] {
    // A lookup is installed instead of a pointer because this runs during static initialisation,
    // when no manager need exist yet; each call asks for the instance of that moment.
    ICoinCounter::install([]() -> ICoinCounter* { return CoinAnimationManager::InstanceIfExists(); });
    return true;
}();

void playSound(const std::string& id, float delay) {
    if (SoundManager* sounds = SoundManager::InstanceIfExists()) sounds->Play(id, false, delay);
}
}  // namespace

void CoinAnimationManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("coinsText", coinsText);
    f("animationContainer", animationContainer);
    f("animateToMarker", animateToMarker);
    f("extraWordsMarker", extraWordsMarker);
    f("coinTemplate", coinTemplate);
    f.within("amountPerCoin", amountPerCoin, 1, 1000000);
    f("animationDuration", animationDuration);
    f("explodeAnimationDuration", explodeAnimationDuration);
    f("delayBeforeExtraWordsCoins", delayBeforeExtraWordsCoins);
    f("explodeForceOffset", explodeForceOffset);
}

void CoinAnimationManager::Awake() {
    // A component that fails to register stops here, without a pool or a counter update.
    if (!registerInstance()) return;
    // AnimateCoins divides by this value, so it must be at least 1 whatever it was set to.
    amountPerCoin = std::max(amountPerCoin, 1);
    engine::RectTransform* coin = coinTemplate.get();
    if (!coin) {
        Logger::LogError("CoinAnimationManager", "No coin template is set; coins will not fly");
        return;
    }
    // Made only once the template is known; with no pool, coinFlight still counts its landings but
    // shows no coin.
    coinPool = std::make_unique<ObjectPool>(coin->gameObject(), 1, ObjectPool::CreatePoolContainer(gameObject(), "pool_container"));
    // The counter shows the balance from the start, whichever manager was made first.
    if (GameManager* game = GameManager::InstanceIfExists()) SetCoinsText(game->NumCoins);
}

void CoinAnimationManager::SetCoinsText(int coins) {
    if (engine::Text* t = coinsText.get()) t->setText(std::to_string(coins));
}

void CoinAnimationManager::AnimateCoins(int fromCoinAmount, int toCoinAmount, engine::RectTransform* fromRect, float explodeForce,
                                        float startDelay, std::function<void()> task) {
    // Restarts the running count only when no coin is in the air; otherwise the new coins add to
    // the count already under way.
    if (numCoinsAnimating == 0) animCoinsAmount = fromCoinAmount;
    // Rounds up so that a remainder gets its own coin: 100 to 125 at 10 per coin gives 3. No
    // change or a drop gives 0, and then task, which runs once per landed coin, is not run.
    const int n = std::max(0, static_cast<int>(std::ceil(static_cast<double>(toCoinAmount - fromCoinAmount) / amountPerCoin)));
    numCoinsAnimating += n;
    for (int i = 0; i < n; ++i) startRoutine(coinFlight(engine::Ref<engine::RectTransform>(fromRect), explodeForce, startDelay, task));
    playSound("coins-awarded", startDelay);
}

void CoinAnimationManager::AnimateExtraWordsCoins(int fromCoinAmount, int toCoinAmount, std::function<void()> task) {
    // With an explode force of 0, the burst distance is just the random part, up to
    // explodeForceOffset.
    AnimateCoins(fromCoinAmount, toCoinAmount, extraWordsMarker.get(), 0, delayBeforeExtraWordsCoins, std::move(task));
}

engine::Routine CoinAnimationManager::coinFlight(engine::Ref<engine::RectTransform> fromRect, float explodeForce, float startDelay,
                                                 std::function<void()> task) {
    if (startDelay > 0) co_await engine::WaitForSeconds(startDelay);
    engine::RectTransform* container = animationContainer.get();
    engine::RectTransform* target = animateToMarker.get();
    engine::GameObject* coinObject = coinPool && container ? coinPool->GetObject(container->gameObject()) : nullptr;
    engine::RectTransform* coin = coinObject ? coinObject->getComponent<engine::RectTransform>() : nullptr;
    if (!coin || !target) {
        // Nothing to show: the coin still lands, so the counter ends on the total.
        IncCoinTextForAnimation();
        if (task) task();
        co_return;
    }
    // A reused coin may still carry tweens from its last flight, which would pull it off its new
    // path.
    engine::Tween::killAll(coinObject);
    // Coins sit on the container's pivot, so their anchored position is the point in its space.
    coin->setAnchors(container->pivot(), container->pivot());
    coin->setPivot({0.5f, 0.5f});
    engine::Vec2 start(0, 0);
    // Read after the delay: if the source is unset or gone by now, the coin starts on the
    // container's pivot and keeps the size it has.
    if (engine::RectTransform* from = fromRect.get()) {
        start = engine::RectTransform::centerInSpaceOf(*from, *container);
        coin->setSizeDelta(from->size());
    }
    coin->setAnchoredPosition(start);
    const engine::Ref<engine::Object> link(coinObject);
    auto getPos = [coin] { return coin->anchoredPosition(); };
    auto setPos = [coin](engine::Vec2 v) { coin->setAnchoredPosition(v); };

    // Burst.
    engine::Vec2 dir(engine::Random::range(-1.0f, 1.0f), engine::Random::range(-1.0f, 1.0f));
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // Scales the random direction to length 1, so the distance alone sets how far the coin goes:
    // (0.3, 0.4) becomes (0.6, 0.8), and a distance of 50 moves it by (30, 40). A near-zero draw
    // would divide by almost nothing, so it becomes (0, 1).
    dir = len > 1e-6f ? dir / len : engine::Vec2(0, 1);
    const float distance = explodeForce + engine::Random::range(0.0f, explodeForceOffset);
    const engine::Vec2 burst = start + dir * distance;
    engine::Tween::anchorPosX(link, getPos, setPos, burst.x, explodeAnimationDuration + engine::Random::range(-0.05f, 0.05f))
        ->setEase(engine::Ease::OutQuad);
    engine::Tween::Ptr burstY =
        engine::Tween::anchorPosY(link, getPos, setPos, burst.y, explodeAnimationDuration + engine::Random::range(-0.05f, 0.05f));
    burstY->setEase(engine::Ease::OutQuad);
    engine::Ref<engine::GameObject> coinRef(coinObject);
    co_await burstY->waitForCompletion();

    // Flight to the counter.
    if (!coinRef.get() || !(target = animateToMarker.get()) || !(container = animationContainer.get())) {
        // The coin, marker or container may have gone during the burst, which is why they are
        // looked up again. The landing is still counted so that numCoinsAnimating can reach 0.
        IncCoinTextForAnimation();
        if (task) task();
        co_return;
    }
    const engine::Vec2 to = engine::RectTransform::centerInSpaceOf(*target, *container);
    const engine::Vec2 size = target->size();
    // Spreads the landings: a duration of 0.6 gives 0.5 to 0.7 s. The floor of 0 covers settings
    // shorter than the random part.
    const float d = std::max(0.0f, animationDuration + engine::Random::range(-0.1f, 0.1f));
    engine::Ref<CoinAnimationManager> self(this);
    auto backToPool = [self, coinRef] {
        CoinAnimationManager* m = self.get();
        engine::GameObject* g = coinRef.get();
        if (m && g && m->coinPool) m->coinPool->ReturnObjectToPool(*g);
    };
    auto getSize = [coin] { return coin->sizeDelta(); };
    auto setSize = [coin](engine::Vec2 v) { coin->setSizeDelta(v); };
    engine::Tween::Ptr flights[] = {engine::Tween::anchorPosX(link, getPos, setPos, to.x, d),
                                    engine::Tween::anchorPosY(link, getPos, setPos, to.y, d),
                                    engine::Tween::to<engine::Vec2>(link, getSize, setSize, size, d)};
    for (engine::Tween::Ptr& a : flights) a->setEase(engine::Ease::InQuad)->onComplete(backToPool);
    // Timed to start 0.1 s before the landing, or at once for a shorter flight.
    playSound("coin", std::max(0.0f, d - 0.1f));
    // Waits for the time and not for a tween, so the landing counts even if the coin is destroyed
    // on its way.
    co_await engine::WaitForSeconds(d);
    IncCoinTextForAnimation();
    if (task) task();
}

// The last landing shows the real balance, which absorbs the rounding in AnimateCoins. From 100 to
// a balance of 125 at 10 per coin, the text reads 110, 120 and then 125, although the running
// count has reached 130. Without a GameManager the running count itself is shown.
void CoinAnimationManager::IncCoinTextForAnimation() {
    numCoinsAnimating = std::max(0, numCoinsAnimating - 1);
    animCoinsAmount += amountPerCoin;
    const GameManager* game = GameManager::InstanceIfExists();
    const int total = game ? game->NumCoins : animCoinsAmount;
    SetCoinsText(numCoinsAnimating == 0 ? total : std::min(animCoinsAmount, total));
}

}  // namespace game
