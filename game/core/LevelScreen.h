#pragma once
// The level's own referee and camera director. Keeps a score, a health and a coin count fed by
// level events, declares the level won or lost when its thresholds are crossed (or when forced),
// measures the level time, and flies the scene's main camera to the start, win or lose viewpoints.
// The viewpoint cameras are markers: their placement, field of view and drawn layers are copied.
#include <functional>
#include <memory>

#include "engine/content/ReactionList.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/foundation/EventParam.h"

namespace engine {
class Tween;
}

namespace game {

class LevelScreen : public engine::Component {
public:
    int coins = 100;
    // Coins picked up in this level, paid into the player's balance once, when it completes.
    int coinsEarned = 0;
    bool coinsPaid = false;
    float health = 3;
    float score = 0;
    float requiredScores = 1;
    bool isEnded = false;
    bool forceWin = false;
    bool forceLose = false;
    engine::Ref<engine::Camera> winCam;
    engine::Ref<engine::Camera> startCam;
    float startTime = 0;
    engine::ReactionList onObjectiveCompleted;
    engine::ReactionList onObjectiveFailed;
    engine::ReactionList onCollectibleEarned;
    engine::ReactionList onWin;
    engine::ReactionList onLose;
    engine::ReactionList onEnd;
    engine::ReactionList onStartCamEnd;

    // Length of the camera moves, seconds.
    static constexpr float kShiftTime = 1.0f;

    float LevelTime() const;
    bool CanWin() const { return score >= requiredScores; }
    bool CanLose() const { return health <= 0; }
    bool isLevelEnd() const { return isEnded; }
    int GetCoins() const { return coins; }
    // The earned coins into GameManager's balance (once; the counter shows them as they land).
    void PayEarnedCoins();
    void AddScore(int add) { score += static_cast<float>(add); }

    void ShowStartCam();
    void ShowWinCam();
    void ShowLoseCam(engine::GameObject& killer);
    // Immediate form: stops the camera's follower and starts the moves.
    void ShiftCam(engine::Camera& cam);
    // Routine form: moves, waits for the field of view to arrive, then the layers and the callback.
    engine::Routine ShiftCam(engine::Ref<engine::Camera> cam, std::function<void(EventParam&)> onShiftEnd);

    void OnObjectiveCompleted(EventParam& param);
    void OnObjectiveFailed(EventParam& param);
    void OnCollectibleEarned(EventParam& param);
    void OnWin(EventParam& param);
    void OnLose(EventParam& param);
    void OnStartCamEnd(EventParam& param);
    void OnEnd() {}

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Starts the three moves of the main camera toward `cam`; answers the field-of-view move.
    static std::shared_ptr<engine::Tween> startMoves(engine::Camera& main, const engine::Camera& cam);
    int roundedLevelTime() const;
};

}  // namespace game
