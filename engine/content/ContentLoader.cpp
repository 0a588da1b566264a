/*
 * Turns JSON descriptions into GameObject hierarchies. A build keeps its own stack of descriptions
 * still to do, so it can pause after each object, and reference fixups wait until the last root
 * stands. An "instance" key leads from buildOwnPart through the context's callback back into
 * loadTemplate, which runs a nested build and keeps the result in a process-wide cache; the object
 * then gets a copy made by copyHierarchy. loadTemplate and the stepwise beginTemplate and
 * buildTemplateStep share that cache and a stack of the templates being loaded. Neither has a
 * lock, so only one thread at a time may build.
 */
#include "engine/content/ContentLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentPrefetch.h"
#include "engine/content/SceneBuilder.h"
#include "engine/platform/App.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Owns the loaded templates by path. The map holds pointers, so a template's address stays the
// same while others are added.
std::map<std::string, std::unique_ptr<GameObject>>& templateCache() {
    static std::map<std::string, std::unique_ptr<GameObject>> cache;
    return cache;
}

// Paths of the templates being built right now, outermost first. Meeting a path that is already
// here means a cycle.
std::vector<std::string>& loadingStack() {
    static std::vector<std::string> stack;
    return stack;
}

// A missing key gives the fallback, and a single number fills all three axes: "scale": 2 reads as
// (2, 2, 2). Finiteness is tested after the conversion to float, so a value that becomes infinite
// there is refused as well.
Vec3 readVec3(const Json& o, const char* key, Vec3 fallback, ReadContext& ctx) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (it->is_number()) {
        float v = it->get<float>();
        if (!std::isfinite(v)) ctx.fail(key, "expected a finite number, got " + Fields::describe(*it));
        return {v, v, v};
    }
    // The indexing below relies on fail not returning: past this line the value is an array of
    // exactly three.
    if (!it->is_array() || it->size() != 3) ctx.fail(key, "expected [x, y, z], got " + Fields::describe(*it));
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) ctx.fail(key, "expected numbers, got " + Fields::describe((*it)[i]));
        v[i] = (*it)[i].get<float>();
        if (!std::isfinite(v[i])) ctx.fail(key, "expected finite numbers, got " + Fields::describe((*it)[i]));
    }
    return v;
}

// Changes only what the description names. Position and scale fall back to the object's current
// values, so a template copy keeps those of its template.
void placeFromJson(GameObject& g, const Json& o, ReadContext& ctx) {
    Transform& t = g.transform();
    t.setLocalPosition(readVec3(o, "position", t.localPosition(), ctx));
    // Guarded by contains because the fallback here is zero: without the test, a copy with no
    // "rotation" key would lose its template's rotation.
    if (o.contains("rotation")) t.setLocalEulerAngles(readVec3(o, "rotation", Vec3(0), ctx));
    t.setLocalScale(readVec3(o, "scale", t.localScale(), ctx));
    if (auto it = o.find("name"); it != o.end()) {
        if (!it->is_string()) ctx.fail("name", "expected a string");
        g.name = it->get<std::string>();
    }
    if (auto it = o.find("tag"); it != o.end()) {
        if (!it->is_string()) ctx.fail("tag", "expected a string");
        g.tag = it->get<std::string>();
    }
    if (auto it = o.find("layer"); it != o.end()) {
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31) ctx.fail("layer", "expected a layer 0-31");
        g.setLayer(it->get<int>());
    }
    if (auto it = o.find("active"); it != o.end()) {
        if (!it->is_boolean()) ctx.fail("active", "expected true or false");
        g.setActive(it->get<bool>());
    }
}

// One object of a description with its placement and components (a template copy: the whole
// copy); its children are left to the caller, which builds them next, in order. `path` receives
// the object's path for them.
std::unique_ptr<GameObject> buildOwnPart(const Json& o, ReadContext& ctx, const std::string& parentPath, std::string& path) {
    if (!o.is_object()) ctx.fail("", "expected an object description, got " + Fields::describe(o));
    // A name of the wrong type only falls back here so that there is a path to report;
    // placeFromJson then rejects it.
    std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "GameObject";
    ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    // Cleared so that an error in this object's own keys does not name the last component of the
    // object before it.
    ctx.component.clear();
    path = ctx.objectPath;
    static const std::set<std::string> known = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "instance"};
    // A misspelt key stops the load instead of being silently ignored.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!known.count(it.key())) ctx.fail(it.key(), "unknown object property");

    std::unique_ptr<GameObject> g;
    if (auto inst = o.find("instance"); inst != o.end()) {
        if (!inst->is_string()) ctx.fail("instance", "expected a template path");
        // A first load runs a whole nested build with a context of its own, so ctx still describes
        // this object afterwards.
        GameObject* proto = ctx.loadTemplate(inst->get<std::string>());
        if (!proto) ctx.fail("instance", "cannot load template \"" + inst->get<std::string>() + "\"");
        g = ContentLoader::copyHierarchy(*proto);
        if (o.contains("components") || o.contains("children"))
            ctx.fail("instance", "a template copy takes only a name and a placement");
        // Applied after the copy, so the placement overrides the template's values and the cached
        // template itself stays unchanged.
        placeFromJson(*g, o, ctx);
        return g;
    }
    g = std::make_unique<GameObject>(name);
    // Kept aside so that each component starts from this object's path, whatever the previous one
    // left in ctx.
    std::string myPath = ctx.objectPath;
    placeFromJson(*g, o, ctx);
    if (auto comps = o.find("components"); comps != o.end()) {
        if (!comps->is_array()) ctx.fail("components", "expected a list");
        for (const Json& c : *comps) {
            ctx.objectPath = myPath;
            ctx.component.clear();
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                ctx.fail("components", "expected {\"type\": name, ...fields}, got " + Fields::describe(c));
            std::string type = c["type"].get<std::string>();
            const ComponentRegistry::Entry* entry = ComponentRegistry::find(type);
            if (!entry) ctx.fail("components", "unknown component type \"" + type + "\"");
            ctx.component = type;
            std::unique_ptr<Component> comp = entry->make();
            Fields f = Fields::reader(c, ctx);
            comp->visit(f);
            // Asked only after visit, when the component has read its fields and what remains is
            // unknown to it. "type" and "enabled" are handled here, not by visit, so they are
            // exempt.
            auto unused = f.unusedKeys({"type", "enabled"});
            if (!unused.empty()) ctx.fail(unused.front(), "unknown field");
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean()) ctx.fail("enabled", "expected true or false");
                comp->setEnabled(c["enabled"].get<bool>());
            }
            // Added last, with its fields read and its enabled state already set.
            g->addComponent(std::move(comp), entry->callbacks);
        }
    }
    // Only the type is checked here; buildNextObject walks the list later and counts on it being
    // an array.
    if (auto kids = o.find("children"); kids != o.end())
        if (!kids->is_array()) ctx.fail("children", "expected a list");
    return g;
}

// The part before the first slash picks a root and the rest is searched below it:
// "Level/Runner/Stack" takes root "Level" and looks for "Runner/Stack". When several roots share a
// name, the next one is tried if the rest is not found; without a slash the first match wins.
GameObject* resolveIn(const std::vector<std::unique_ptr<GameObject>>& roots, const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& r : roots)
        if (r->name == first) {
            if (slash == std::string::npos) return r.get();
            if (GameObject* g = r->find(path.substr(slash + 1))) return g;
        }
    return nullptr;
}

}  // namespace

Json ContentLoader::readFile(const std::string& relativePath) {
    if (Json parsed; ContentPrefetch::take(relativePath, parsed)) return parsed;
    return parseFile(relativePath);
}

Json ContentLoader::parseFile(const std::string& relativePath) {
    std::string full = App::contentDir() + "/" + relativePath;
    std::string text, problem;
    if (FileRead::read(full, FileRead::kContentFileBytes, text, problem) != FileRead::Status::Read)
        throw ContentError(full + ": " + problem);
    Json doc;
    if (!json::parse(text, doc, &problem)) throw ContentError(full + ": not valid JSON: " + problem);
    return doc;
}

class ContentLoader::ObjectsBuild {
public:
    // Its resolvePath holds the address of `roots` below, so an ObjectsBuild must stay where it
    // was allocated.
    ReadContext ctx;
    std::vector<std::unique_ptr<GameObject>> roots;
    // Points into the caller's document, as do the pending descriptions, hence the document must
    // outlive the build.
    const Json* objects = nullptr;
    size_t next = 0;
    // Objects of the root under way still to build, the next one last: each object is built
    // before its children, and they in their order (as a description reads).
    struct Pending {
        const Json* description;
        // Null for a root. Otherwise the parent is already owned by its own parent or by `roots`,
        // so the pointer holds while those lists grow.
        GameObject* parent;
        std::string parentPath;
    };
    std::vector<Pending> pending;
};

// The deleter is a function pointer, so holders of the result can destroy it without seeing the
// definition of ObjectsBuild.
std::unique_ptr<ContentLoader::ObjectsBuild, void (*)(ContentLoader::ObjectsBuild*)> ContentLoader::beginObjects(
    const Json& doc, const std::string& file) {
    std::unique_ptr<ObjectsBuild, void (*)(ObjectsBuild*)> b(new ObjectsBuild, [](ObjectsBuild* p) { delete p; });
    ReadContext& ctx = b->ctx;
    ctx.file = file;
    ctx.resolvePath = [roots = &b->roots](const std::string& p) { return resolveIn(*roots, p); };
    ctx.loadTemplate = [](const std::string& p) { return ContentLoader::loadTemplate(p); };
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        ctx.fail("", "expected {\"objects\": [...]} at the top");
    b->objects = &doc["objects"];
    return b;
}

// Builds depth first. For a root A with children B and C, where B has a child D, successive calls
// build A, B, D, C. The call that builds the last object still answers true; only the one after it
// answers false.
bool ContentLoader::buildNextObject(ObjectsBuild& b) {
    if (b.pending.empty()) {
        if (b.next >= b.objects->size()) return false;
        b.pending.push_back({&(*b.objects)[b.next], nullptr, ""});
        ++b.next;
    }
    // Taken out by value, because the pushes below may reallocate `pending`.
    ObjectsBuild::Pending p = std::move(b.pending.back());
    b.pending.pop_back();
    std::string path;
    std::unique_ptr<GameObject> built = buildOwnPart(*p.description, b.ctx, p.parentPath, path);
    GameObject* g = built.get();
    if (p.parent) p.parent->adoptChild(std::move(built));
    else b.roots.push_back(std::move(built));
    // Pushed in reverse so that the first child is the next one popped: [B, C] goes in as C, B.
    // Counting down with i-- > 0 also copes with an empty list, since i is unsigned.
    if (auto kids = p.description->find("children"); kids != p.description->end() && !p.description->contains("instance"))
        for (size_t i = kids->size(); i-- > 0;) b.pending.push_back({&(*kids)[i], g, path});
    return true;
}

// Also completes a root that calls to buildNextObject have left half built.
bool ContentLoader::buildNextRoot(ObjectsBuild& b) {
    if (!buildNextObject(b)) return false;
    while (!b.pending.empty()) buildNextObject(b);
    return true;
}

size_t ContentLoader::rootCount(const ObjectsBuild& b) { return b.objects->size(); }

std::vector<std::unique_ptr<GameObject>> ContentLoader::finishObjects(ObjectsBuild& b) {
    while (buildNextRoot(b)) {}
    // Fixups run once the roots are complete, because a reference may name an object in a later
    // root. The roots are moved out last, as resolvePath searches them, and the build is spent
    // after that.
    for (auto& fix : b.ctx.fixups) fix();
    b.ctx.fixups.clear();
    return std::move(b.roots);
}

std::vector<std::unique_ptr<GameObject>> ContentLoader::buildObjects(const Json& doc, const std::string& file) {
    auto build = beginObjects(doc, file);
    return finishObjects(*build);
}

std::unique_ptr<Scene> ContentLoader::buildScene(const std::string& name) {
    SceneBuilder build(name);  // all at once
    return build.take();
}

namespace {
// Climbs the parent links, so checkTemplate need not carry a path through its recursion.
std::string objectPath(const GameObject& g) {
    return g.parent() ? objectPath(*g.parent()) + "/" + g.name : g.name;
}

}  // namespace

// Checks an object's own components before its children and stops at the first problem.
void ContentLoader::checkTemplate(const GameObject& g, const std::string& file) {
    for (const auto& c : g.components()) {
        std::string problem = c->contentProblem();
        if (!problem.empty())
            throw ContentError(file + ": object \"" + objectPath(g) + "\": " + c->typeName() + ": " + problem);
    }
    for (int i = 0; i < g.childCount(); ++i) checkTemplate(*g.child(i), file);
}

// A template enters the cache only after it has been built and checked, so a file that throws
// leaves no entry and is read again on the next request.
GameObject* ContentLoader::loadTemplate(const std::string& path) {
    auto& cache = templateCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    auto& stack = loadingStack();
    // If a copies b and b copies a, the stack holds a and b when a is asked for again, and the
    // load ends here instead of recursing without end.
    for (auto& p : stack)
        if (p == path) throw ContentError(App::contentDir() + "/" + path + ".json: the template contains itself");
    stack.push_back(path);
    // Pops on a throw as well as on return; a path left behind would make the next load of this
    // template look like a cycle.
    struct Pop { ~Pop() { loadingStack().pop_back(); } } pop;
    std::string rel = path + ".json";
    Json doc = readFile(rel);
    auto roots = buildObjects(doc, App::contentDir() + "/" + rel);
    if (roots.size() != 1)
        throw ContentError(App::contentDir() + "/" + rel + ": a template holds exactly one root object, found " + std::to_string(roots.size()));
    GameObject* g = roots[0].get();
    checkTemplate(*g, App::contentDir() + "/" + rel);
    // Moving the owner does not move the object, so g stays valid.
    cache[path] = std::move(roots[0]);
    return g;
}

class ContentLoader::TemplateBuild {
public:
    std::string path, file;
    // Declared before `objects` so that it is destroyed after it.
    Json doc;  // what `objects` reads
    // Starts null with a deleter that does nothing, since a unique_ptr with a function pointer
    // deleter has no default constructor. beginTemplate assigns the real pair.
    std::unique_ptr<ObjectsBuild, void (*)(ObjectsBuild*)> objects{nullptr, [](ObjectsBuild*) {}};
};

std::unique_ptr<ContentLoader::TemplateBuild, void (*)(ContentLoader::TemplateBuild*)> ContentLoader::beginTemplate(
    const std::string& path) {
    std::unique_ptr<TemplateBuild, void (*)(TemplateBuild*)> t(new TemplateBuild, [](TemplateBuild* p) { delete p; });
    t->path = path;
    // `objects` stays null, which buildTemplateStep takes as already done.
    if (templateCache().count(path)) return t;  // nothing to build
    for (auto& p : loadingStack())
        if (p == path) throw ContentError(App::contentDir() + "/" + path + ".json: the template contains itself");
    const std::string rel = path + ".json";
    t->file = App::contentDir() + "/" + rel;
    t->doc = readFile(rel);
    t->objects = beginObjects(t->doc, t->file);
    return t;
}

bool ContentLoader::buildTemplateStep(TemplateBuild& t) {
    auto& cache = templateCache();
    // The path may have been cached between two steps by a direct loadTemplate; that template is
    // kept and this partial build goes no further.
    if (!t.objects || cache.count(t.path)) return true;
    // On the loading stack while a piece builds, so a template that names itself is still caught.
    loadingStack().push_back(t.path);
    // Popped at the end of each step, because other templates may load between steps and this one
    // must not appear to contain them.
    struct Pop { ~Pop() { loadingStack().pop_back(); } } pop;
    // A template of three objects answers false three times; the fourth call finds nothing left to
    // build, runs the fixups, checks and caches it, and answers true.
    if (buildNextObject(*t.objects)) return false;
    auto roots = finishObjects(*t.objects);
    t.objects.reset();
    if (roots.size() != 1)
        throw ContentError(t.file + ": a template holds exactly one root object, found " + std::to_string(roots.size()));
    checkTemplate(*roots[0], t.file);
    cache[t.path] = std::move(roots[0]);
    return true;
}

// Destroys the templates, so no pointer obtained from loadTemplate may be used afterwards.
void ContentLoader::clearTemplates() { templateCache().clear(); }

namespace {
// First pass of a copy: creates the objects and freshly made components without their fields.
// `remap` records original to copy for objects and components, and `pairs` lists the components
// whose fields are still to be copied.
std::unique_ptr<GameObject> cloneStructure(const GameObject& src, Remap& remap,
                                           std::vector<std::pair<Component*, const Component*>>& pairs) {
    auto g = std::make_unique<GameObject>(src.name);
    remap.map[&src] = g.get();
    g->tag = src.tag;
    g->setLayer(src.layer());
    g->setActive(src.activeSelf());
    g->transform().setLocalPosition(src.transform().localPosition());
    g->transform().setLocalRotation(src.transform().localRotation());
    g->transform().setLocalScale(src.transform().localScale());
    for (auto& c : src.components()) {
        // Components about to be destroyed are left out, as are such children below, so they get
        // no entry in `remap`.
        if (c->destroyPending()) continue;
        const ComponentRegistry::Entry* e = ComponentRegistry::find(*c);
        // The registry is the only way to make a new one of the same type, so this component is
        // logged and skipped while the rest is still copied.
        if (!e) {
            Log::error("[Content] Cannot copy component of unregistered type on " + src.name);
            continue;
        }
        auto copy = e->make();
        copy->setEnabled(c->enabled());
        Component* raw = g->addComponent(std::move(copy), e->callbacks);
        remap.map[c.get()] = raw;
        pairs.emplace_back(raw, c.get());
    }
    for (int i = 0; i < src.childCount(); ++i)
        if (!src.child(i)->destroyPending()) g->adoptChild(cloneStructure(*src.child(i), remap, pairs));
    return g;
}
}  // namespace

std::unique_ptr<GameObject> ContentLoader::copyHierarchy(const GameObject& original) {
    Remap remap;
    std::vector<std::pair<Component*, const Component*>> pairs;
    auto root = cloneStructure(original, remap, pairs);
    // Fields wait until the whole structure exists: a component on the root may refer to one on
    // the last child, whose copy must already be in `remap`.
    for (auto& [dst, src] : pairs) Fields::copyVisited(*dst, *src, remap);
    return root;
}

}  // namespace engine
