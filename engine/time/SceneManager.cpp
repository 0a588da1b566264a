/*
 * Turns scene names into built scenes and puts them beside or in place of the loaded ones.
 * Immediate loads, loads over frames and prepared builds meet in build, which yields a scene whose
 * creation steps have not run, and in activate, which runs them. Between the two, a scene finished
 * during a frame waits in pending_ until applyPending runs at the frame's end. Putting in or
 * unloading a scene needs a running World.
 */
#include "engine/time/SceneManager.h"

#include "engine/content/ContentLoader.h"
#include "engine/platform/Log.h"
#include "engine/time/World.h"

namespace engine {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}
SceneManager::~SceneManager() = default;

Scene* SceneManager::find(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void SceneManager::prepareScene(const std::string& name) {
    if (preparing_ && preparing_->name() == name) return;
    preparing_ = std::make_unique<SceneBuilder>(name);
}

float SceneManager::preparedProgress() const { return preparing_ ? preparing_->progress() : 0.0f; }

std::unique_ptr<Scene> SceneManager::build(const std::string& name) {
    if (preparing_ && preparing_->name() == name) {
        // The builder leaves preparing_ before take runs, so if take throws, a later load of this
        // name starts from scratch.
        std::unique_ptr<SceneBuilder> b = std::move(preparing_);
        return b->take();
    }
    return ContentLoader::buildScene(name);
}

bool SceneManager::loadScene(const std::string& name, bool additive) {
    std::unique_ptr<Scene> scene;
    try {
        scene = build(name);
    } catch (const ContentError& e) {
        Log::error(std::string("[SceneManager] Cannot load scene \"") + name + "\": " + e.what());
        loadFailed_ = true;
        return false;
    }
    // The caller inside a frame may belong to a scene that the switch would delete, so the new
    // scene is queued. True then means built, not yet in place.
    if (World::exists() && World::current().inFrame()) pending_.push_back({std::move(scene), additive});
    else activate(std::move(scene), additive);
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name, bool additive) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneName = name;
    load->additive = additive;
    loads_.push_back(load);
    return load;
}

void SceneManager::advanceLoads() {
    // Stage 1 reads and builds the scene (progress 0.9 once built); stage 2 waits for activation,
    // which happens at the end of that frame.
    if (preparing_ && !preparing_->done()) preparing_->stepFor(kPrepareSlice);
    for (size_t i = 0; i < loads_.size();) {
        // loads_ may be the last owner of this load, so the branches that erase it leave at once,
        // without touching l again or moving i past the entry that took its place.
        auto& l = *loads_[i];
        if (l.stage == 0) {
            try {
                l.built = build(l.sceneName);
                l.progress = 0.9f;
                l.stage = 1;
            } catch (const ContentError& e) {
                Log::error(std::string("[SceneManager] Cannot load scene \"") + l.sceneName + "\": " + e.what());
                l.failed = true;
                loadFailed_ = true;
                l.isDone = true;
                loads_.erase(loads_.begin() + i);
                continue;
            }
        } else if (l.stage == 1 && l.allowSceneActivation) {
            // A scene built in frame 10 gets here in frame 11 at the earliest. Its isDone is then
            // already true while the old scene still plays out that frame.
            l.stage = 2;
            pending_.push_back({std::move(l.built), l.additive});
            l.progress = 1.0f;
            l.isDone = true;
            loads_.erase(loads_.begin() + i);
            continue;
        }
        ++i;
    }
}

void SceneManager::applyPending() {
    while (!pending_.empty()) {
        auto p = std::move(pending_.front());
        pending_.erase(pending_.begin());
        activate(std::move(p.scene), p.additive);
    }
}

void SceneManager::activate(std::unique_ptr<Scene> scene, bool additive) {
    if (!additive) {
        while (!scenes_.empty()) unloadScene(*scenes_.back());
    }
    // With no active scene, an additive one is passed as active so that its load time is set too;
    // the fallback in addScene alone would leave sceneLoadTime unchanged.
    Scene& s = addScene(std::move(scene), !additive || !active_);
    (void)s;
}

Scene& SceneManager::addScene(std::unique_ptr<Scene> scene, bool makeActive) {
    Scene* s = scene.get();
    scenes_.push_back(std::move(scene));
    if (makeActive || !active_) active_ = s;
    World& w = World::current();
    if (makeActive) w.time.sceneLoadTime = w.time.time;
    // Everything is in place before any creation step runs, so lookups during creation find
    // components whose own creation has not run yet.
    std::vector<GameObject*> all;
    s->forEachObject([&](GameObject& g) {
        g.updateActiveInHierarchy(g.parent() ? g.parent()->activeInHierarchy() : true);
        all.push_back(&g);
    });
    w.runCreation(all);
    return *s;
}

Scene& SceneManager::createScene(const std::string& name) {
    return addScene(std::make_unique<Scene>(name), true);
}

void SceneManager::unloadScene(Scene& scene) {
    World& w = World::current();
    while (scene.rootCount() > 0) w.deleteNow(*scene.root(scene.rootCount() - 1));
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].get() == &scene) {
            // Keeps the scene alive until neither the list nor active_ refers to it; it is freed
            // at the end of this block.
            auto keep = std::move(scenes_[i]);
            scenes_.erase(scenes_.begin() + i);
            if (active_ == &scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
            break;
        }
}

void SceneManager::unloadAll() {
    while (!scenes_.empty()) unloadScene(*scenes_.back());
    World& w = World::current();
    while (persistent_->rootCount() > 0) w.deleteNow(*persistent_->root(persistent_->rootCount() - 1));
    // Loads still under way are dropped, so an AsyncLoad held by its starter stays at isDone
    // false. Scenes waiting in pending_ are freed without having run a creation step.
    loads_.clear();
    pending_.clear();
    preparing_.reset();
}

}  // namespace engine
