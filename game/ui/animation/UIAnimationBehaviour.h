#pragma once
// A plain UI element with the canned effects of UIElementBase, for content that wants them.
#include "game/ui/animation/UIElementBase.h"

namespace game {

class UIAnimationBehaviour : public UIElementBase {
public:
    using UIElementBase::Shake;
    // Without parameters: nothing to shake by.
    void Shake() {}
};

}  // namespace game
