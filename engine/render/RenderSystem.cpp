/*
 * Keeps the lists of enabled renderers, cameras and lights, and turns them into one sorted
 * RenderFrame per world frame for the backend. Components register and unregister themselves;
 * render() first closes the gaps left by removed renderers, then builds and draws the frame, or
 * only tells the backend that a frame went undrawn. Building picks a light and a camera, culls
 * renderers by layer and bounds, lets the remaining ones add their items, and sorts the result.
 * List order matters throughout: it decides which light is used, which camera stands in for a
 * missing main one, and how ties are drawn.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/scene/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
template <class T> void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
// Erasing shifts the rest down and keeps their order, on which the choice of light and fallback
// camera depends.
template <class T> void removeFrom(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}

// The six planes of the view volume, from a view-projection matrix (OpenGL clip conventions).
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp) {
        // glm matrices are indexed by column, so after the transpose m[i] is row i of the
        // view-projection matrix. Each plane is the last row plus or minus another, with its
        // normal pointing into the view.
        Mat4 m = glm::transpose(vp);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
    }
    // Tests the box corner that lies furthest along each plane's normal. With normal (1, 0, 0), w
    // 1, centre x -2 and half size 0.5 the sum is -2 + 1 + 0.5 = -0.5, so the box is outside. Only
    // the sign counts, so the planes need no normalising. A box near a corner of the view may pass
    // although it is not visible.
    bool touches(const Bounds& b) const {
        Vec3 c = b.center(), h = b.size() * 0.5f;
        for (const Vec4& p : planes) {
            Vec3 n(p);
            float reach = glm::dot(glm::abs(n), h);
            if (glm::dot(n, c) + p.w + reach < 0) return false;
        }
        return true;
    }
};
}  // namespace

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
    // `backend_` is never empty, which lets render() and backend() use it without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::addRenderer(Renderer& r) {
    if (r.renderSlot_ >= 0) return;
    r.renderSlot_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
}

void RenderSystem::removeRenderer(Renderer& r) {
    if (r.renderSlot_ < 0) return;
    // The slot is emptied, not erased, so the other renderers' slot numbers stay right and removal
    // needs no search.
    renderers_[r.renderSlot_] = nullptr;
    r.renderSlot_ = -1;
    ++removed_;
}

// Moves the remaining renderers forward in order and renumbers their slots. For [A, null, B], B
// moves from slot 2 to slot 1.
void RenderSystem::compact() {
    if (removed_ == 0) return;
    size_t w = 0;
    for (Renderer* r : renderers_) {
        if (!r) continue;
        r->renderSlot_ = static_cast<int>(w);
        renderers_[w++] = r;
    }
    renderers_.resize(w);
    removed_ = 0;
}

std::vector<Renderer*> RenderSystem::renderers() const {
    std::vector<Renderer*> out;
    for (Renderer* r : renderers_)
        if (r) out.push_back(r);
    return out;
}
void RenderSystem::addCamera(Camera& c) { addOnce(cameras_, c); }
void RenderSystem::removeCamera(Camera& c) { removeFrom(cameras_, c); }
void RenderSystem::addLight(Light& l) { addOnce(lights_, l); }
void RenderSystem::removeLight(Light& l) { removeFrom(lights_, l); }

void RenderSystem::render() {
    // Runs even when no frame is built, otherwise the empty slots would pile up in such a run.
    compact();
    if (!buildingFrames_) {
        backend_->undrawnFrame();
        return;
    }
    buildFrame(frame_);
    backend_->draw(frame_);
}

// Can also be called outside render(), when the renderer list may still hold empty slots, hence
// the null check in the loop below.
void RenderSystem::buildFrame(RenderFrame& out, const Camera* cam) const {
    out.clear();
    out.frameNumber = World::current().time.frameCount;
    out.screenSize = World::current().input.screenSize;
    // Only the first light not about to be destroyed counts; without one the LightInfo defaults
    // stay.
    for (Light* l : lights_) {
        if (l->destroyPending()) continue;
        out.light.direction = l->transform().forward();
        out.light.color = l->color;
        out.light.intensity = l->intensity;
        out.light.ambient = l->ambient;
        break;
    }
    if (!cam) cam = Camera::main();
    // Without a main camera (between levels, before the first one is built) the first other
    // camera draws the frame, so a scene can keep a backdrop.
    if (!cam)
        for (Camera* c : cameras_)
            if (c && !c->destroyPending() && !c->gameObject()->destroyPending()) {
                cam = c;
                break;
            }
    // The frame keeps its light but has an invalid camera and no items.
    if (!cam) return;
    CameraView& v = out.camera;
    v.valid = true;
    v.view = cam->viewMatrix();
    v.projection = cam->projectionMatrix();
    v.position = cam->transform().position();
    v.forward = cam->transform().forward();
    v.fieldOfView = cam->fieldOfView;
    v.nearClip = cam->nearClipPlane;
    v.farClip = cam->farClipPlane;
    v.orthographic = cam->orthographic;
    v.clearColor = cam->backgroundColor;
    v.viewport = cam->pixelRect();
    v.cullingMask = cam->cullingMask;

    Frustum frustum(v.projection * v.view);
    for (Renderer* r : renderers_) {
        if (!r || r->destroyPending() || !LayerMask::contains(cam->cullingMask, r->gameObject()->layer())) continue;
        if (!frustum.touches(r->worldBounds())) continue;
        r->collect(out);
    }
    for (size_t i = 0; i < out.items.size(); ++i) {
        DrawItem& item = out.items[i];
        // Measured to the item's origin, the translation column of its matrix, not to its nearest
        // point. With the camera at zero looking along z, an origin at (3, 0, 5) has depth 5.
        item.depth = glm::dot(Vec3(item.world[3]) - v.position, v.forward);
        item.order = static_cast<uint32_t>(i);
    }
    // Opaque first in enabling order; then transparent by sorting order, far to near. Ties keep
    // the collected order (a sort that needs no room of its own: drawn frames allocate nothing).
    std::sort(out.items.begin(), out.items.end(), [](const DrawItem& a, const DrawItem& b) {
        // Sorting order and depth are compared for transparent items only. Items with (order,
        // depth) of (0, 5), (1, 20) and (0, 9) are drawn as (0, 9), (0, 5), (1, 20).
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.transparent) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.depth > b.depth) return true;
            if (b.depth > a.depth) return false;
        }
        // std::sort does not keep equal items in place, so this unique index settles ties and
        // stops them from swapping between frames.
        return a.order < b.order;
    });
    // Lines are few: a stable insertion sort by sorting order.
    for (size_t i = 1; i < out.lines.size(); ++i)
        for (size_t k = i; k > 0 && out.lines[k].sortingOrder < out.lines[k - 1].sortingOrder; --k)
            std::swap(out.lines[k], out.lines[k - 1]);
}

}  // namespace engine
