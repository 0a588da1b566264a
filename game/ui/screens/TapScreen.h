#pragma once
// A full-screen tap area that starts play: a tap raises "TAPPED".
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
}

namespace game {

class TapScreen : public engine::Component {
public:
    engine::Ref<engine::Button> btnTap;

    void Start() override;
    void visit(engine::Fields& f) override;
};

}  // namespace game
