#pragma once
// A loaded scene: a name and the root objects it owns.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* root(int i) const { return roots_.at(i).get(); }
    std::vector<GameObject*> roots() const;
    // Takes ownership of a root object (placed last).
    GameObject* adopt(std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> release(GameObject& root);
    int indexOf(const GameObject& root) const;

    template <class F> void forEachObject(F&& f) const {
        for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->forEachInHierarchy(f);
    }

private:
    friend class SceneManager;
    friend class GameObject;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
