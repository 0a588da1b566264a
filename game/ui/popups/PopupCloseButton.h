#pragma once
// On a button inside a popup: a click closes the newest open popup (normally the one holding it).
#include "engine/scene/Component.h"

namespace game {

class PopupCloseButton : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
