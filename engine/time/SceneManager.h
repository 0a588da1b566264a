#pragma once
// Scenes: load by name (replace or additive, at once or over frames), the active scene, and the
// scene of objects that survive scene loads.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/SceneBuilder.h"
#include "engine/scene/Scene.h"

namespace engine {

// A scene load running over several frames; polled once per frame by whoever started it.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0;     // 0..1
    bool isDone = false;
    bool failed = false;
    bool allowSceneActivation = true;
    bool additive = false;
    // internal
    int stage = 0;
    std::unique_ptr<Scene> built;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene* scene) { active_ = scene; }
    Scene& persistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& loaded() const { return scenes_; }
    Scene* find(const std::string& name) const;

    // Loads content/scenes/<name>.json. Replacing: the other scenes (not the persistent one) are
    // unloaded. Inside a frame the switch happens at the end of the frame. Answers false (and logs
    // the content error) when the scene cannot be loaded.
    bool loadScene(const std::string& name, bool additive = false);
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name, bool additive = false);
    // Starts building a scene in the background, a few milliseconds of each frame from the next
    // on, for a later loadScene or loadSceneAsync of the same name, which takes what is built and
    // finishes the rest at once: the load then takes the frames it always takes, each short.
    // Nothing of the scene runs before that load. Preparing another name drops the first.
    void prepareScene(const std::string& name);
    // Share of the prepared scene built so far (0 when none is being prepared).
    float preparedProgress() const;
    // A scene could not be built from its content (the error is logged): the game cannot go on as
    // shipped, and a run ends with a failure instead of waiting on a screen that never changes.
    bool loadFailed() const { return loadFailed_; }
    // Puts an already built scene in place (used by loads and by tests that build scenes in code).
    Scene& addScene(std::unique_ptr<Scene> scene, bool makeActive);
    // A fresh empty scene, made active; the starting point for scenes built in code.
    Scene& createScene(const std::string& name);
    void unloadScene(Scene& scene);
    void unloadAll();

    // Called by the world once a frame.
    void advanceLoads();
    void applyPending();

    template <class F> void forEachObject(F&& f) const {
        for (auto& s : scenes_) s->forEachObject(f);
        persistent_->forEachObject(f);
    }

    // Time given to a prepared scene's building in each frame.
    static constexpr std::chrono::microseconds kPrepareSlice{3000};

private:
    // The scene of `name`: the prepared one when it is, else built now. Throws ContentError.
    std::unique_ptr<Scene> build(const std::string& name);
    std::unique_ptr<SceneBuilder> preparing_;
    void activate(std::unique_ptr<Scene> scene, bool additive);
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
    bool loadFailed_ = false;
    struct Pending { std::unique_ptr<Scene> scene; bool additive; };
    std::vector<Pending> pending_;
};

}  // namespace engine
