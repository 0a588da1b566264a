#pragma once
// A scene object: name, tag, layer, activation, a place in the hierarchy, a transform and components.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    void setLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Counts deactivations; routines hosted here stop when it changes.
    uint32_t activationEpoch() const { return activationEpoch_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    Scene* scene() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const { return children_.at(index).get(); }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    // Moves this object under `parent` (none: the root of its scene). With `worldPositionStays`
    // the world placement is kept, otherwise the local one.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    bool isChildOf(const GameObject* ancestor) const;
    // Counts every change of any object's parent, in every world: while it stays the same, no
    // object's chain of ancestors has changed.
    static uint64_t parentChanges() { return parentChanges_; }
    // Takes ownership of a detached object as the last child, keeping its local placement.
    // Runs no steps: for objects being built (content, copies).
    GameObject* adoptChild(std::unique_ptr<GameObject> child);
    // Room for `count` children, so that objects joining later (a stack filling up) allocate nothing.
    void reserveChildren(int count) { children_.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
    int childRoom() const { return static_cast<int>(children_.capacity()); }
    // Child by path of names ("Body/Head"), searched below this object.
    GameObject* find(std::string_view path) const;
    // Names from the root down to this object ("Level/Runner/Stack"), for messages.
    std::string path() const;

    // Components.
    template <class T> T* addComponent();
    Component* addComponent(std::unique_ptr<Component> component, uint8_t callbacks);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // The same components handed to `f` one by one, in the same order, without making a list.
    template <class T, class F> void forEachComponentInChildren(F&& f, bool includeInactive = false) const;
    template <class T> T* getComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Lengths first: a tag given as a constant is then compared without a call.
    bool compareTag(std::string_view t) const { return tag.size() == t.size() && std::equal(t.begin(), t.end(), tag.begin()); }

    // Visits this object and every descendant, depth first, parents before children.
    template <class F> void forEachInHierarchy(F&& f);

private:
    friend class World;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    void updateActiveInHierarchy(bool parentActive);
    static void collectChanges(GameObject& g, bool parentActive, std::vector<GameObject*>& on, std::vector<GameObject*>& off);
    std::unique_ptr<GameObject> detach();
    void attach(std::unique_ptr<GameObject> self, GameObject* parent, Scene* scene, int index = -1);
    void setParentPointer(GameObject* p) {
        parent_ = p;
        transform_.parent_ = p ? &p->transform_ : nullptr;
        ++parentChanges_;
    }
    static inline uint64_t parentChanges_ = 0;

    Transform transform_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once placed in a scene under active parents
    uint32_t activationEpoch_ = 0;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set for roots; children ask their root
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T> T* Component::getComponent() const { return owner_ ? owner_->getComponent<T>() : nullptr; }

template <class T> T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(std::make_unique<T>(), Component::detectCallbacks<T>()));
}

template <class T> T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->destroyPending())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyPending())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class F> void GameObject::forEachInHierarchy(F&& f) {
    f(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInHierarchy(f);
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T, class F> void GameObject::forEachComponentInChildren(F&& f, bool includeInactive) const {
    auto walk = [&](auto& self, const GameObject& g) -> void {
        if (!includeInactive && !g.activeInHierarchy()) return;
        for (auto& c : g.components_)
            if (!c->destroyPending())
                if (auto* t = dynamic_cast<T*>(c.get())) f(t);
        for (auto& ch : g.children_) self(self, *ch);
    };
    walk(walk, *this);
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    forEachComponentInChildren<T>([&](T* t) { out.push_back(t); }, includeInactive);
    return out;
}

template <class T> T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (includeInactive || g->activeInHierarchy_)
            if (T* t = g->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
