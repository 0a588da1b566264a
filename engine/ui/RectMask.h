#pragma once
// Clips the element's children to its rectangle: they draw and take pointer hits only inside it
// (the viewport of a scroll view).
#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
