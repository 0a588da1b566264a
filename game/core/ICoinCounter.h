#pragma once
// The coin counter (economy/) as the game state below it reaches it: it shows the balance, and
// coins fly to it while it counts up. The counter implements it and installs its lookup when the
// game library loads.
#include <functional>

#include "engine/ui/RectTransform.h"

namespace game {

class ICoinCounter {
public:
    using Find = ICoinCounter* (*)();

    // The counter, looked up as CoinAnimationManager::InstanceIfExists() does; none without one.
    static ICoinCounter* Lookup() { return find_ ? find_() : nullptr; }
    static void install(Find find) { find_ = find; }

    virtual void SetCoinsText(int coins) = 0;
    virtual void AnimateCoins(int fromCoinAmount, int toCoinAmount, engine::RectTransform* fromRect, float explodeForce,
                              float startDelay, std::function<void()> task) = 0;

protected:
    ~ICoinCounter() = default;

private:
    static inline Find find_ = nullptr;
};

}  // namespace game
