/*
 * Owns the root objects of a scene and hands them in and out by unique_ptr. adopt() and release()
 * keep each root's scene_ pointer in step with the list.
 */
#include "engine/scene/Scene.h"

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

// A negative or too large index places the root last. activeInHierarchy_ is not refreshed here;
// setParent() does that after attaching.
GameObject* Scene::adopt(std::unique_ptr<GameObject> root, int index) {
    GameObject* g = root.get();
    g->setParentPointer(nullptr);
    g->scene_ = this;
    g->transform_.changed();
    if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(std::move(root));
    else roots_.insert(roots_.begin() + index, std::move(root));
    return g;
}

// Passes ownership to the caller, or gives null when the object is not a root of this scene.
std::unique_ptr<GameObject> Scene::release(GameObject& root) {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == &root) {
            auto out = std::move(roots_[i]);
            roots_.erase(roots_.begin() + i);
            out->scene_ = nullptr;
            return out;
        }
    return nullptr;
}

int Scene::indexOf(const GameObject& root) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == &root) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
