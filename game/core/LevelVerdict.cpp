/*
 * Copies the runner's soft-fail flag and judge count and derives the shortfall from them.
 */
#include "game/core/LevelVerdict.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/runner/RootController.h"

namespace game {

LevelVerdict LevelVerdict::of(const engine::GameObject* level) {
    LevelVerdict v;
    const RootController* runner = level ? level->getComponentInChildren<RootController>() : nullptr;
    if (!runner) return v;
    v.softFail = runner->softFail;
    v.judges = runner->GirlCount;
    // The floor of 1 keeps a flagged soft fail at least one judge short, even when the count
    // exceeds the limit.
    v.missing = v.softFail ? std::max(1, RootController::kMaxJudgesOfSoftFail + 1 - v.judges) : 0;
    return v;
}

}  // namespace game
