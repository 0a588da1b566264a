#pragma once
// The coin images of the level-complete screen. They wait at the next-level button; a press plays
// their gathering animation and then sends them, one every 0.02 s, to the coin counter, which
// counts up to the new balance as they land (the level's coins were paid at its completion).
// Every level start puts them back. In a development run (--dev) the space key completes the level.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/EventParam.h"

namespace game {

class GameController;

class CoinAnimationFinish : public engine::Component {
public:
    static constexpr float kGatherSeconds = 0.1f;
    static constexpr float kGapSeconds = 0.02f;
    static constexpr float kFlySeconds = 0.4f;

    // Unset: the coin counter's icon.
    engine::Ref<engine::RectTransform> CoinTarget;
    std::vector<engine::Ref<engine::GameObject>> _coins;
    engine::Ref<GameController> _controller;
    engine::Ref<engine::Button> _btnNextLevel;
    engine::Ref<engine::Animator> _animator;

    void Reset(EventParam& param);
    void OnNextClicked();
    void SendCoinsUp();
    void resCoins(engine::GameObject& tr, bool _boolean);

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine SendCoins();
    void moveToButton();
    void showCoins(int value);
    engine::RectTransform* target() const;
    int from_ = 0, to_ = 0, landed_ = 0;
};

}  // namespace game
