#pragma once
// A scene built from content/scenes/<name>.json a piece at a time, so the work can be spread over
// frames: first the document (its templates parsed meanwhile on other threads), then each
// template it names an object at a time, then each of its root objects, then the references between them. The scene
// built is the one ContentLoader::buildScene builds, and a broken file reports the same first
// error: a template that fails ahead of its turn is simply loaded again, and fails, in its turn.
//
//   SceneBuilder b("MainScene");
//   while (!b.stepFor(std::chrono::milliseconds(4))) nextFrame();
//   std::unique_ptr<Scene> scene = b.take();   // throws the ContentError met, if any
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/ContentPrefetch.h"

namespace engine {

class SceneBuilder {
public:
    explicit SceneBuilder(std::string name);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    const std::string& name() const { return name_; }
    // Does the next piece of work; answers whether the build is over (built or failed).
    bool step();
    // Pieces until the build is over or `budget` has passed (at least one piece), or until the
    // next piece would wait for a file still being parsed on another thread (then none at all).
    bool stepFor(std::chrono::steady_clock::duration budget);
    bool done() const { return stage_ == Stage::Done; }
    // Share of the pieces done, 0..1 (the pieces are known once the document is read).
    float progress() const;
    // Finishes the build if needed and hands the scene over; throws the ContentError met.
    std::unique_ptr<Scene> take();

private:
    // The next piece; with `mayWait` false, nothing when it would wait for a worker (answers false).
    bool advance(bool mayWait);
    enum class Stage { Document, Templates, Roots, Done };
    std::string name_;
    Stage stage_ = Stage::Document;
    Json doc_;
    std::unique_ptr<ContentPrefetch> prefetch_;
    std::vector<std::string> templates_;
    size_t nextTemplate_ = 0;
    std::unique_ptr<ContentLoader::TemplateBuild, void (*)(ContentLoader::TemplateBuild*)> template_{
        nullptr, [](ContentLoader::TemplateBuild*) {}};  // the one under way
    std::unique_ptr<ContentLoader::ObjectsBuild, void (*)(ContentLoader::ObjectsBuild*)> objects_;
    size_t rootsBuilt_ = 0;
    std::unique_ptr<Scene> scene_;
    std::exception_ptr error_;
};

}  // namespace engine
