/*
 * Decides how large a UI tree is, where its root stands in the world and which camera and order it
 * uses. Most answers come from the outermost canvas: a nested one climbs its parents and takes
 * scale, render mode and camera from there. Enabling registers the canvas with the UI system and
 * disabling removes it. The root's rectangle and transform are written together in driveRoot, from
 * the screen size, the scale factor and, for camera canvases, the lens.
 */
#include "engine/ui/Canvas.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

FD_COMPONENT(Canvas);

void Canvas::visit(Fields& f) {
    f.enumeration("renderMode", renderMode, {"Overlay", "Camera", "World"});
    f("worldCamera", worldCamera);
    f("planeDistance", planeDistance);
    f.enumeration("scaleMode", scaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("scaleFactor", constantScaleFactor_);
    f("sortingOrder", sortingOrder);
    f("overrideSorting", overrideSorting);
    f("receivesPointerEvents", receivesPointerEvents);
}

void Canvas::Awake() { RectTransform::of(*gameObject()).driver_ = this; }

void Canvas::OnEnable() {
    World::current().system<UiSystem>().addCanvas(*this);
    World::current().system<EventSystem>();  // canvases take pointer events from the first frame
}

void Canvas::OnDisable() {
    // Looks the system up without making it, so switching a canvas off never creates a UI system
    // just to leave it.
    if (auto* s = World::current().findSystem<UiSystem>()) s->removeCanvas(*this);
}

float Canvas::referenceScale(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    // Blending the logarithms makes doubling and halving cancel out. A 2160x960 screen against
    // 1080x1920 gives lw = 1 and lh = -1; a match of 0.5 yields 2^0 = 1, where a plain average of
    // 2 and 0.5 would give 1.25.
    return std::exp2(math::lerp(lw, lh, math::clamp01(match)));
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    if (scaleMode == ScaleMode::ConstantPixelSize || renderMode == RenderMode::World) return constantScaleFactor_;
    return referenceScale(Screen::size(), referenceResolution, matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject()->parent();
    return !p || !p->getComponentInParent<Canvas>(true);
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Does not stop at the first canvas found: the last one met on the way up is the outermost.
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (Canvas* c = p->getComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::rootCanvas() { return const_cast<Canvas*>(static_cast<const Canvas*>(this)->rootCanvas()); }

// Climbs canvas by canvas until one overrides sorting or is the root. A plain canvas with order 7
// under a root with order 2 therefore answers 2.
int Canvas::effectiveSortingOrder() const {
    for (const Canvas* c = this; c;) {
        if (c->overrideSorting || c->isRootCanvas()) return c->sortingOrder;
        GameObject* p = c->gameObject()->parent();
        c = p ? p->getComponentInParent<Canvas>(true) : nullptr;
    }
    return sortingOrder;
}

Canvas::RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::Camera && !root->worldCamera) return RenderMode::Overlay;
    return root->renderMode;
}

// Null has two meanings: an overlay canvas, or a camera or world canvas with no camera set.
// Callers that must tell them apart also need effectiveRenderMode.
GameObject* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::Overlay) return nullptr;
    return root->worldCamera.get();
}

bool Canvas::drivesItsRectangle() const { return renderMode != RenderMode::World && isRootCanvas(); }

void Canvas::driveRoot(RectTransform& rt) {
    Vec2 screen = Screen::size();
    // The floor keeps a zero or negative factor from dividing the screen size by zero.
    float s = std::max(scaleFactor(), 1e-6f);
    // On a 1440x2560 screen with a 1080x1920 reference, s is 1.333 and the canvas measures
    // 1080x1920 units.
    Vec2 size = screen / s;
    rt.anchorMin_ = rt.anchorMax_ = {0, 0};
    rt.pivot_ = {0.5f, 0.5f};
    rt.sizeDelta_ = size;
    rt.anchoredPosition_ = size * 0.5f;
    // The version moves only when the size really changes, so an unchanged screen does not look
    // like a new layout.
    if (rt.size_ != size) {
        rt.size_ = size;
        rt.version_ = RectTransform::nextVersion();
    }
    Transform& t = gameObject()->transform();
    // Overlay placement, also kept by a camera canvas without a camera: centred on the screen, one
    // world unit per pixel.
    Vec3 position{screen.x * 0.5f, screen.y * 0.5f, 0};
    Quat rotation{1, 0, 0, 0};
    float worldScale = s;
    if (GameObject* cam = renderMode == RenderMode::Camera ? worldCamera.get() : nullptr) {
        CameraLens lens = CameraLens::of(*cam);
        position = lens.position + lens.forward() * planeDistance;
        rotation = lens.rotation;
        // Makes the canvas exactly fill the view's height. With 60 degrees, distance 100 and 1920
        // units of canvas height, 115.47 / 1920 gives about 0.06 world units per canvas unit.
        worldScale = screen.y > 0 ? lens.visibleHeightAt(planeDistance) * s / screen.y : 1;
    }
    t.setPosition(position);
    t.setRotation(rotation);
    // Divides the parent's scale out so the canvas ends up at worldScale whatever it hangs under;
    // an axis scaled to almost zero is left undivided.
    Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1);
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    t.setLocalScale({safeDiv(worldScale, parentScale.x), safeDiv(worldScale, parentScale.y), safeDiv(worldScale, parentScale.z)});
    // Must follow setPosition, since it records the local position that results from it.
    rt.written_ = Vec2(t.localPosition());
    rt.writtenParent_ = gameObject()->parent();
    rt.parentVersion_ = 0;
    rt.valid_ = true;
    rt.positionSet_ = false;
}

}  // namespace engine
