#pragma once
// Builds scenes and templates from the JSON files under content/.
//
// A file holds {"objects": [object, ...]}; an object is
//   {"name": "Runner", "tag": "Player", "layer": 8, "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "RootController", "speed": 6, "enabled": true}, ...],
//    "children": [object, ...]}
// or a copy of a template file with its placement: {"instance": "pieces/fabric", "name": ..., "position": ...}.
// References are paths of object names from a root of the same file ("Level/Runner/Stack") or
// {"template": "levels/level01"}. A template file has exactly one root object.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/scene/Scene.h"

namespace engine {

class ContentLoader {
public:
    // Objects of content/scenes/<name>.json, built with their fields; no step has run. Throws ContentError.
    static std::unique_ptr<Scene> buildScene(const std::string& name);
    // Objects of one parsed document (file names the document in error messages). Throws ContentError.
    static std::vector<std::unique_ptr<GameObject>> buildObjects(const Json& doc, const std::string& file);
    // buildObjects one root object at a time (SceneBuilder spreads a scene over frames):
    // beginObjects, buildNextRoot until it answers false, finishObjects. `doc` outlives the build.
    class ObjectsBuild;
    static std::unique_ptr<ObjectsBuild, void (*)(ObjectsBuild*)> beginObjects(const Json& doc, const std::string& file);
    static bool buildNextRoot(ObjectsBuild& build);
    // The next single object with its components (its children follow as the next ones); false
    // once every root is built. buildNextRoot is these until the root under way is whole.
    static bool buildNextObject(ObjectsBuild& build);
    static size_t rootCount(const ObjectsBuild& build);
    static std::vector<std::unique_ptr<GameObject>> finishObjects(ObjectsBuild& build);
    // Parses a content file. Throws ContentError naming the file.
    static Json readFile(const std::string& relativePath);
    // Parses content/<relativePath> without asking a prefetch; safe on any thread.
    static Json parseFile(const std::string& relativePath);

    // The template of content/<path>.json, built once and kept; it never runs. Answers none (and
    // logs the error) when it cannot be loaded.
    static GameObject* loadTemplate(const std::string& path);
    // loadTemplate an object at a time (SceneBuilder spreads a scene's templates over frames):
    // beginTemplate reads the file, then buildTemplateStep builds the next object and answers true
    // once the template is loaded (loadTemplate then answers it; one loaded meanwhile by another
    // road is kept). Both throw what loadTemplate throws.
    class TemplateBuild;
    static std::unique_ptr<TemplateBuild, void (*)(TemplateBuild*)> beginTemplate(const std::string& path);
    static bool buildTemplateStep(TemplateBuild& build);
    static void clearTemplates();
    // Asks every component of a built template what makes it unusable (Component::contentProblem)
    // and throws ContentError naming `file`, the object and the component for the first answer.
    // loadTemplate does this for every template it loads.
    static void checkTemplate(const GameObject& root, const std::string& file);

    // A copy of a hierarchy with every component and field; references into it point at the copies.
    static std::unique_ptr<GameObject> copyHierarchy(const GameObject& original);
};

}  // namespace engine
