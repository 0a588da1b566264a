#pragma once
// The coin counter and the coins that fly to it: coins burst out of the place they came from, fly
// to the counter's coin icon, and the counter counts up as each one lands. Flights overlapping in
// time share one running count, which never passes the real total and ends exactly on it.
#include <functional>
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ICoinCounter.h"
#include "game/foundation/SingletonComponent.h"
#include "game/pooling/ObjectPool.h"

namespace game {

class CoinAnimationManager : public SingletonComponent<CoinAnimationManager>, public ICoinCounter {
public:
    // Content fields.
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::RectTransform> animationContainer;
    engine::Ref<engine::RectTransform> animateToMarker;
    engine::Ref<engine::RectTransform> extraWordsMarker;
    engine::Ref<engine::RectTransform> coinTemplate;
    int amountPerCoin = 10;
    float animationDuration = 0.6f;
    float explodeAnimationDuration = 0.3f;
    float delayBeforeExtraWordsCoins = 0.5f;
    float explodeForceOffset = 60;

    // State.
    std::unique_ptr<ObjectPool> coinPool;
    int numCoinsAnimating = 0;
    int animCoinsAmount = 0;

    void SetCoinsText(int coins) override;
    void AnimateCoins(int fromCoinAmount, int toCoinAmount, engine::RectTransform* fromRect, float explodeForce, float startDelay,
                      std::function<void()> task) override;
    void AnimateExtraWordsCoins(int fromCoinAmount, int toCoinAmount, std::function<void()> task);

    void visit(engine::Fields& f) override;
    void Awake() override;

private:
    engine::Routine coinFlight(engine::Ref<engine::RectTransform> fromRect, float explodeForce, float startDelay, std::function<void()> task);
    void IncCoinTextForAnimation();
};

}  // namespace game
