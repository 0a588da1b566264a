#pragma once
// A button that slides the shop in (or, with `open` off, out).
#include "engine/scene/Component.h"

namespace game {

class ShopButton : public engine::Component {
public:
    bool open = true;

    void OnButtonClicked();

    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
