#pragma once
// Plays a sound id when the button on its object is clicked.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class ButtonSound : public engine::Component {
public:
    std::string soundId;
    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

}  // namespace game
