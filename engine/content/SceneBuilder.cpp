/*
 * Builds a scene as a small state machine, one piece per call of advance: the document, then its
 * templates, then its roots, then the finished scene. step runs a piece even if it must wait for a
 * parser thread, while stepFor stops short of such a wait. An exception from any stage is kept in
 * error_ and moves the build to Done, so callers can loop until done and meet the error in take.
 */
#include "engine/content/SceneBuilder.h"

#include "engine/platform/App.h"

namespace engine {

// A unique_ptr with a function pointer as deleter cannot be default constructed, so it starts with
// one that does nothing; the assignment in the Document stage replaces pointer and deleter
// together.
SceneBuilder::SceneBuilder(std::string name) : name_(std::move(name)), objects_(nullptr, [](ContentLoader::ObjectsBuild*) {}) {}

// The prefetch's workers are joined here, whatever stage the build stopped at.
SceneBuilder::~SceneBuilder() = default;

bool SceneBuilder::step() {
    advance(true);
    return done();
}

bool SceneBuilder::advance(bool mayWait) {
    // Asked just before a template is begun; without a file to wait for, the other stages always
    // go ahead.
    if (!mayWait && stage_ == Stage::Templates && nextTemplate_ < templates_.size() && !template_ &&
        !ContentPrefetch::ready(templates_[nextTemplate_] + ".json"))
        return false;
    try {
        switch (stage_) {
            case Stage::Document: {
                const std::string rel = "scenes/" + name_ + ".json";
                doc_ = ContentLoader::readFile(rel);
                prefetch_ = std::make_unique<ContentPrefetch>(doc_);  // the templates it names, parsed meanwhile
                for (std::string file : ContentPrefetch::namedFiles(doc_)) {
                    // Drops the five characters of the suffix: "props/crate.json" becomes
                    // "props/crate".
                    file.resize(file.size() - 5);  // without ".json": the template's path
                    templates_.push_back(std::move(file));
                }
                objects_ = ContentLoader::beginObjects(doc_, App::contentDir() + "/" + rel);
                stage_ = Stage::Templates;
                break;
            }
            case Stage::Templates:
                if (nextTemplate_ < templates_.size()) {
                    // A template is built an object at a time: a level is hundreds of them.
                    bool loaded = true;
                    try {
                        if (!template_) template_ = ContentLoader::beginTemplate(templates_[nextTemplate_]);
                        // If this throws a ContentError, loaded is still true, so the template is
                        // dropped and the next one gets its turn. Other exceptions reach the outer
                        // catch and end the build.
                        loaded = ContentLoader::buildTemplateStep(*template_);
                    } catch (const ContentError&) {
                        // Reported in its turn, when the object that names it is built.
                    }
                    if (loaded) {
                        template_.reset();
                        ++nextTemplate_;
                    }
                }
                if (nextTemplate_ >= templates_.size()) stage_ = Stage::Roots;
                break;
            case Stage::Roots:
                // A false answer means no root is left, and the scene is then put together in this
                // same step.
                if (ContentLoader::buildNextRoot(*objects_)) {
                    ++rootsBuilt_;
                    break;
                }
                {
                    auto roots = ContentLoader::finishObjects(*objects_);
                    scene_ = std::make_unique<Scene>(name_);
                    for (auto& r : roots) scene_->adopt(std::move(r));
                }
                // Joins the workers, so this can wait for files that were parsed ahead but not
                // taken.
                prefetch_.reset();
                stage_ = Stage::Done;
                break;
            case Stage::Done: break;
        }
    } catch (...) {
        error_ = std::current_exception();
        objects_.reset();
        prefetch_.reset();
        stage_ = Stage::Done;
    }
    return true;
}

bool SceneBuilder::stepFor(std::chrono::steady_clock::duration budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    while (!done()) {
        if (!advance(false)) return false;  // the next file is still being parsed: next frame
        // The clock is read after a piece, not during it, so one long piece can overrun the
        // budget.
        if (std::chrono::steady_clock::now() >= until) return done();
    }
    return true;
}

float SceneBuilder::progress() const {
    if (stage_ == Stage::Done) return 1;
    if (stage_ == Stage::Document) return 0;
    const size_t roots = objects_ ? ContentLoader::rootCount(*objects_) : 0;
    // The 2 counts the document and the final assembly. With 3 templates and 5 roots the total is
    // 10: 1/10 after the document, 9/10 once the last root is built, and 1 at Done.
    const size_t total = 2 + templates_.size() + roots;
    return static_cast<float>(1 + nextTemplate_ + rootsBuilt_) / static_cast<float>(total);
}

std::unique_ptr<Scene> SceneBuilder::take() {
    // step may block on a worker, so calling this early finishes the whole build at once. The
    // scene is moved out, so a second call returns null, whereas a stored error is thrown each
    // time.
    while (!step()) {}
    if (error_) std::rethrow_exception(error_);
    return std::move(scene_);
}

}  // namespace engine
