#pragma once
// Group opacity: fades a UI element with everything below it, and switches pointer hits and
// interaction for the whole group. Values multiply (alpha) or combine (switches) down the
// hierarchy until a group that ignores its parents.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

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

    // Counts every group made or destroyed, in every world.
    static uint64_t groupChanges() { return groupChanges_; }

    void Awake() override;
    void OnDestroy() override;
    void visit(Fields& f) override;

private:
    static inline uint64_t groupChanges_ = 0;
};

// The groups on an object and above it, found once and looked up again only when a group is
// made or destroyed or some object changes its parent; their switches (enabled, interactable,
// ignoreParentGroups) are read live. For a control asking every frame whether it may be used.
class CanvasGroupChain {
public:
    // The same answer as CanvasGroup::allowsInteraction(g).
    bool allowsInteraction(const GameObject& g);

private:
    void collect(const GameObject& g);
    struct Entry {
        Ref<CanvasGroup> group;
        int depth;  // 0: on the object itself, 1: its parent, ...
    };
    std::vector<Entry> groups_;
    const GameObject* object_ = nullptr;
    uint64_t groupChanges_ = ~uint64_t(0), parentChanges_ = ~uint64_t(0);
};

}  // namespace engine
