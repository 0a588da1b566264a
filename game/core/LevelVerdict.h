#pragma once
// What a completed level came to, read from its runner: a success needs more dressed judges than
// RootController::kMaxJudgesOfSoftFail; with fewer it is a soft fail, `missing` judges short.
// A level without a runner (a scene without the runner gameplay) has nothing that could judge it a
// soft fail and counts as a success.
namespace engine {
class GameObject;
}

namespace game {

class LevelVerdict {
public:
    bool softFail = false;
    int judges = 0;
    int missing = 0;  // more judges a success would have needed; 0 on a success

    static LevelVerdict of(const engine::GameObject* level);
};

}  // namespace game
