/*
 * Works out how the canvas groups on an object and its ancestors combine into one opacity and two
 * yes/no switches. The static queries walk up the parents on each call, while CanvasGroupChain
 * keeps the groups it found and collects them again only when the object or a change counter
 * differs. Its stopping rule has to match walkGroups, or the two allowsInteraction answers would
 * drift apart.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

FD_COMPONENT(CanvasGroup);

void CanvasGroup::visit(Fields& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
    f("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::Awake() {
    RectTransform::of(*gameObject()).attach(*this);
    ++groupChanges_;
}

void CanvasGroup::OnDestroy() {
    if (auto* rt = gameObject()->getComponent<RectTransform>()) rt->detach(*this);
    ++groupChanges_;
}

namespace {
template <class F> void walkGroups(const GameObject& g, F&& f) {
    for (const GameObject* o = &g; o; o = o->parent()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            auto* cg = c->destroyPending() ? nullptr : dynamic_cast<CanvasGroup*>(c.get());
            if (!cg || !cg->enabled()) continue;
            f(*cg);
            // Only noted here, so that a further group on the same object still counts before the
            // walk ends.
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::effectiveAlpha(const GameObject& g) {
    float a = 1;
    // With 0.5 here and 0.5 on the parent the result is 0.25, or 0.5 if this group ignores its
    // parents.
    walkGroups(g, [&](CanvasGroup& cg) { a *= cg.alpha; });
    return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& g) {
    bool on = true;
    walkGroups(g, [&](CanvasGroup& cg) { on = on && cg.interactable; });
    return on;
}

bool CanvasGroup::allowsRaycasts(const GameObject& g) {
    bool on = true;
    walkGroups(g, [&](CanvasGroup& cg) { on = on && cg.blocksRaycasts; });
    return on;
}

void CanvasGroupChain::collect(const GameObject& g) {
    // Disabled groups are stored too: enabling one later does not move groupChanges_, so leaving
    // it out would keep a stale answer.
    groups_.clear();
    int depth = 0;
    for (const GameObject* o = &g; o; o = o->parent(), ++depth)
        for (const auto& c : o->components())
            if (auto* cg = dynamic_cast<CanvasGroup*>(c.get())) groups_.push_back({Ref<CanvasGroup>(cg), depth});
    object_ = &g;
    groupChanges_ = CanvasGroup::groupChanges();
    parentChanges_ = GameObject::parentChanges();
}

bool CanvasGroupChain::allowsInteraction(const GameObject& g) {
    if (object_ != &g || groupChanges_ != CanvasGroup::groupChanges() || parentChanges_ != GameObject::parentChanges())
        collect(g);
    // As walkGroups: every enabled group counts, up to the object whose group ignores its parents.
    bool on = true, stop = false;
    int depth = 0;
    for (const Entry& e : groups_) {
        // Entries run from the object upwards, so a new depth means the previous object's groups
        // are all counted and a pending stop can take effect.
        if (e.depth != depth) {
            if (stop) break;
            depth = e.depth;
        }
        CanvasGroup* cg = e.group.get();
        if (!cg || cg->destroyPending() || !cg->enabled()) continue;
        on = on && cg->interactable;
        stop = stop || cg->ignoreParentGroups;
    }
    return on;
}

}  // namespace engine
