/*
 * Writes each active UI element as one line of JSON by walking every loaded scene and then the
 * persistent one, depth first from the root objects. The path grows on the way down, and each
 * element's rectangle is synced before its corners are projected to the screen and scaled to the
 * reference size. The helpers fill in type, text and hit state from the components found on the
 * object.
 */
#include "engine/ui/UiDump.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Json.h"
#include "engine/time/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

float tenth(float v) { return std::round(v * 10.0f) / 10.0f + 0.0f; }  // + 0: no "-0.0"

// Controls are tested before graphics because one object can carry both: a Selectable with a
// Graphic beside it is reported as the control.
std::string typeOf(const GameObject& g) {
    if (auto* s = g.getComponent<Selectable>()) return ComponentRegistry::nameOf(*s);
    if (auto* s = g.getComponent<ScrollRect>()) return ComponentRegistry::nameOf(*s);
    if (auto* gr = g.getComponent<Graphic>()) return ComponentRegistry::nameOf(*gr);
    // Else what the element is to the game (a screen, a popup, a layout), by its first other component.
    for (auto& c : g.components()) {
        // These two are skipped because they say nothing about the element's role, and a component
        // awaiting destruction no longer counts.
        if (c->destroyPending() || dynamic_cast<RectTransform*>(c.get()) || dynamic_cast<CanvasGroup*>(c.get())) continue;
        const std::string& name = ComponentRegistry::nameOf(*c);
        if (!name.empty()) return name;
    }
    return "RectTransform";
}

std::string textOf(const GameObject& g) {
    if (auto* t = g.getComponent<Text>()) return t->plainText();
    // Only controls look below themselves for a label. A plain container gives an empty text, so a
    // label is not repeated for every ancestor.
    if (g.getComponent<Selectable>())
        if (auto* t = g.getComponentInChildren<Text>()) return t->plainText();
    return "";
}

// Needs all three: an active root canvas that receives pointer events, groups that let raycasts
// through, and at least one enabled graphic marked as a raycast target.
bool takesHits(const GameObject& g, const RectTransform& rt) {
    Canvas* canvas = rt.canvas();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (!root || !root->receivesPointerEvents || !root->isActiveAndEnabled()) return false;
    if (!CanvasGroup::allowsRaycasts(g)) return false;
    for (auto* gr : g.getComponents<Graphic>())
        if (gr->enabled() && gr->raycastTarget) return true;
    return false;
}

void dumpObject(const GameObject& g, const std::string& parentPath, Vec2 screen, std::ostream& out) {
    // An inactive object ends its whole branch, children included.
    if (!g.activeInHierarchy()) return;
    std::string path = parentPath.empty() ? g.name : parentPath + "/" + g.name;
    auto* rt = g.getComponent<RectTransform>();
    // An object without a rectangle or canvas writes no line, yet its name still becomes part of
    // its children's paths.
    if (rt && rt->canvas()) {
        rt->sync();
        auto corners = rt->worldCorners();
        // Starts inverted so that the first corner replaces both bounds; taking all corners keeps
        // the box right for rotated elements.
        Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        for (const Vec3& c : corners) {
            Vec2 p = rt->worldToScreenPoint(c);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // On a 540x960 screen both factors are 2, so a point at x 100 is written as 200. A screen
        // size of zero leaves coordinates unscaled.
        float sx = screen.x > 0 ? 1080.0f / screen.x : 1, sy = screen.y > 0 ? 1920.0f / screen.y : 1;
        auto* sel = g.getComponent<Selectable>();
        Json line = Json::object();
        line["path"] = path;
        line["name"] = g.name;
        line["type"] = typeOf(g);
        line["rect"] = Json::array({tenth(lo.x * sx), tenth(lo.y * sy), tenth((hi.x - lo.x) * sx), tenth((hi.y - lo.y) * sy)});
        line["interactable"] = sel ? sel->isInteractable() : CanvasGroup::allowsInteraction(g);
        line["raycast"] = takesHits(g, *rt);
        line["text"] = textOf(g);
        out << line.dump() << "\n";
    }
    for (int i = 0; i < g.childCount(); ++i) dumpObject(*g.child(i), path, screen, out);
}

}  // namespace

void UiDump::write(const World& world, std::ostream& out) {
    Vec2 screen = world.input.screenSize;
    auto dumpScene = [&](const Scene& s) {
        for (int i = 0; i < s.rootCount(); ++i) dumpObject(*s.root(i), "", screen, out);
    };
    for (auto& s : world.scenes.loaded()) dumpScene(*s);
    dumpScene(const_cast<SceneManager&>(world.scenes).persistentScene());
}

bool UiDump::writeFile(const World& world, const std::string& path) {
    std::ofstream out(path);
    if (!out) return false;
    write(world, out);
    return static_cast<bool>(out);
}

}  // namespace engine
