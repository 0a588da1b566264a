#pragma once
// A labelled button whose label breathes (down to 0.8 and back, `animationDuration` each way)
// from its first frame on.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace game {

class InstructionButton : public engine::Component {
public:
    engine::Ref<engine::Text> txt;
    float animationDuration = 0.5f;

    void setTitle(const std::string& title);

    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
