/*
 * Keeps the scene tree, in which a placed object is owned by its parent's child list or, at the
 * root, by its scene. Moving an object lifts its owning pointer from one list into another, so its
 * address stays the same. Being active in the hierarchy is a cached flag: setActive and setParent
 * recompute it over the whole subtree, gather the objects that flipped, and only then tell the
 * current SceneHost. The same host hears of component changes while their owner is active.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneHost.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components; handles already read as none.
    life_->target = nullptr;
    // Component handles are cleared before any child or component destructor runs, so a destructor
    // that follows a handle back here finds none.
    for (auto& c : components_) c->life_->target = nullptr;
    // The explicit clears fix the order: left to the member destructors, components_, declared
    // last, would go before children_.
    children_.clear();
    components_.clear();
}

void GameObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}


namespace {
// The objects switched on and off by the activation changes under way, one pair of lists per
// nesting level (an OnEnable may switch other objects), kept with their capacity so that
// switching an object (a pool handing one out) allocates nothing.
struct ChangeLists {
    std::vector<GameObject*> on, off;
};
struct ChangeStack {
    // Held by pointer so that a nested change growing the vector leaves the outer level's lists,
    // still referenced by its scope, where they are.
    std::vector<std::unique_ptr<ChangeLists>> levels;
    size_t depth = 0;
};
ChangeStack& changeStack() {
    static ChangeStack s;
    return s;
}
struct ChangeScope {
    ChangeLists& lists;
    ChangeScope() : lists(enter()) {}
    ~ChangeScope() {
        lists.on.clear();
        lists.off.clear();
        --changeStack().depth;
    }
    static ChangeLists& enter() {
        ChangeStack& s = changeStack();
        if (s.depth == s.levels.size()) s.levels.push_back(std::make_unique<ChangeLists>());
        return *s.levels[s.depth++];
    }
};
}  // namespace

void GameObject::collectChanges(GameObject& g, bool parentActive, std::vector<GameObject*>& on, std::vector<GameObject*>& off) {
    bool now = parentActive && g.activeSelf();
    // Compared with the cached flag before the next call overwrites it; parents land in the lists
    // before their children.
    if (now != g.activeInHierarchy()) (now ? on : off).push_back(&g);
    g.updateActiveInHierarchy(parentActive);
    for (int i = 0; i < g.childCount(); ++i) collectChanges(*g.child(i), now, on, off);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene() != nullptr);
    ChangeScope changes;
    collectChanges(*this, parentActive, changes.lists.on, changes.lists.off);
    // The whole subtree's flags are settled before the host is called, and the lists stay filled
    // until the scope ends after it.
    if (SceneHost* host = SceneHost::current()) host->objectsActivated(changes.lists.on, changes.lists.off);
}


void GameObject::updateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (!now && activeInHierarchy_) ++activationEpoch_;
    activeInHierarchy_ = now;
}

int GameObject::siblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    return scene_ ? scene_->indexOf(*this) : 0;
}

void GameObject::setSiblingIndex(int index) {
    // An object with neither parent nor scene has no siblings; its own children_ stands in as the
    // mark for that, and the next line returns.
    auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    if (&list == &children_) return;
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (list[to].get() == this) return;  // already there (a new last child made the last one)
    int from = siblingIndex();
    auto self = std::move(list[from]);
    // Erasing first makes the target the final index in either direction: in A B C D, moving A to
    // 2 leaves B C D, then gives B C A D.
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

// An object counts as its own child here, which lets setParent refuse both the object itself and
// its descendants as the new parent.
bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

std::string GameObject::path() const {
    std::string out = name;
    for (const GameObject* g = parent_; g; g = g->parent_) out = g->name + "/" + out;
    return out;
}

// Follows one name per level without backtracking: of two children named Body, only the first is
// searched for Head. An empty path gives this object, a name not found gives null.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* g = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : g->children_)
            if (ch->name == part) { next = ch.get(); break; }
        if (!next) return nullptr;
        g = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(g);
}

GameObject* GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    GameObject* c = child.get();
    c->setParentPointer(this);
    c->scene_ = nullptr;
    children_.push_back(std::move(child));
    c->transform_.changed();
    return c;
}

// Returns null when no list holds the object; the parent and scene pointers are cleared either
// way.
std::unique_ptr<GameObject> GameObject::detach() {
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& list = parent_->children_;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == this) {
                self = std::move(list[i]);
                list.erase(list.begin() + i);
                break;
            }
    } else if (scene_) {
        self = scene_->release(*this);
    }
    setParentPointer(nullptr);
    scene_ = nullptr;
    transform_.changed();
    return self;
}

void GameObject::attach(std::unique_ptr<GameObject> self, GameObject* parent, Scene* scene, int index) {
    if (parent) {
        setParentPointer(parent);
        scene_ = nullptr;
        auto& list = parent->children_;
        if (index < 0 || index > static_cast<int>(list.size())) list.push_back(std::move(self));
        else list.insert(list.begin() + index, std::move(self));
    } else if (scene) {
        scene->adopt(std::move(self), index);
        return;  // told by the scene
    }
    transform_.changed();
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ && (newParent || scene_)) return;
    if (newParent && newParent->isChildOf(this)) return;  // would make a cycle
    // World placement and scene have to be read before detach(), which clears the links they are
    // worked out from.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossyScale();
    Scene* targetScene = newParent ? nullptr : scene();
    if (!newParent && !targetScene && SceneHost::current()) targetScene = SceneHost::current()->activeScene();
    auto self = detach();
    if (!self) return;  // not owned by anything we know: a bare object is owned by its creator
    attach(std::move(self), newParent, targetScene);
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        // The local scale is the world scale over the parent's, per axis: 2 under a parent of 4
        // becomes 0.5. A parent axis of zero cannot be divided by, so the world value is used as
        // it is.
        Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3(1);
        transform_.setLocalScale(Vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                      parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                      parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
    }
    bool parentActive = newParent ? newParent->activeInHierarchy_ : (scene() != nullptr);
    ChangeScope changes;
    collectChanges(*this, parentActive, changes.lists.on, changes.lists.off);
    if (SceneHost* host = SceneHost::current()) host->objectsActivated(changes.lists.on, changes.lists.off);
}

Component* GameObject::addComponent(std::unique_ptr<Component> component, uint8_t callbacks) {
    Component* c = component.get();
    c->owner_ = this;
    c->transform_ = &transform_;
    c->callbacks_ = callbacks;
    components_.push_back(std::move(component));
    if (activeInHierarchy_ && SceneHost::current()) SceneHost::current()->componentAdded(*c);
    return c;
}

// ---- Component ----

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && awoken_; }

// The flag is kept in any case; the host is told only while the owner is active in the hierarchy.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_ && owner_->activeInHierarchy() && SceneHost::current()) SceneHost::current()->componentEnabledChanged(*this);
}

// typeName() is defined with the component registry (content/), the routine calls with the
// routines (time/): both stand on the objects.

}  // namespace engine
