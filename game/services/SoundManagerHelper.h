#pragma once
// Lets scene reactions play a sound id, or one of a list at random.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class SoundManagerHelper : public engine::Component {
public:
    std::vector<std::string> randomList;
    void visit(engine::Fields& f) override;
    void Play(const std::string& soundName);
    void PlayRandom();
};

}  // namespace game
