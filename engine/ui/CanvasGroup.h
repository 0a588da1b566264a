#pragma once
// Group opacity: fades a UI element with everything below it, and switches pointer hits and
// interaction for the whole group. Values multiply (alpha) or combine (switches) down the
// hierarchy until a group that ignores its parents.
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups above and on `g` (enabled ones only) make of it.
    static float effectiveAlpha(const GameObject& g);
    static bool allowsInteraction(const GameObject& g);
    static bool allowsRaycasts(const GameObject& g);

    void Awake() override;
    void OnDestroy() override;
    void visit(Fields& f) override;
};

}  // namespace engine
