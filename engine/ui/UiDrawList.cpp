/*
 * Turns the enabled canvases into a flat list of draw items and one shared vertex array. build()
 * takes the batches in drawing order, walks each tree and makes an item for each visible graphic;
 * images and soft masks append triangles and record their range, while texts only point at their
 * kept runs. The shape helpers work in the rectangle's local space with y up, and build() moves
 * their vertices to world space afterwards. Items refer to live graphics, canvases and text runs,
 * so the list has to be rebuilt after those change.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/scene/GameObject.h"
#include "engine/time/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SoftMask.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

// uv of a point of `r`: u from the left, v from the top.
Vec2 uvAt(const Rect& r, Vec2 p, Vec4 uvRect) {
    float u = r.width > 0 ? (p.x - r.x) / r.width : 0;
    float v = r.height > 0 ? (p.y - r.y) / r.height : 0;
    // Local y grows upwards but v grows downwards, so the bottom edge (v = 0 here) takes uvRect.w
    // and the top edge uvRect.y.
    return {math::lerp(uvRect.x, uvRect.z, u), math::lerp(uvRect.w, uvRect.y, v)};
}

void quad(std::vector<UiVertex>& out, Vec2 mn, Vec2 mx, Vec2 uvMin, Vec2 uvMax, const Color& c) {
    // uvMin is the uv at (mn.x, mx.y) (top-left), uvMax at (mx.x, mn.y) (bottom-right).
    UiVertex bl{{mn.x, mn.y, 0}, {uvMin.x, uvMax.y}, c}, tl{{mn.x, mx.y, 0}, uvMin, c};
    UiVertex tr{{mx.x, mx.y, 0}, {uvMax.x, uvMin.y}, c}, br{{mx.x, mn.y, 0}, uvMax, c};
    // Two triangles that share the bl-tr diagonal, both clockwise seen with y up.
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

void simple(const Rect& r, const Color& c, std::vector<UiVertex>& out) { quad(out, r.min(), r.max(), {0, 0}, {1, 1}, c); }

// Cuts the rectangle and the sprite into a 3 by 3 grid: corners keep their size, edges stretch one
// way, the middle both ways. Without a sprite or borders it is a plain quad.
void sliced(const Image& img, const Rect& r, const Color& c, std::vector<UiVertex>& out) {
    const Sprite* s = img.sprite.get();
    if (!s || s->border == Vec4(0) || s->width <= 0 || s->height <= 0) return simple(r, c, out);
    Vec4 b = s->border;  // left, bottom, right, top in pixels = canvas units
    // Borders shrink together when the rectangle is smaller than they are.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1;
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1;
    float xs[4] = {r.xMin(), r.xMin() + b.x * sx, r.xMax() - b.z * sx, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y * sy, r.yMax() - b.w * sy, r.yMax()};
    // The uvs use the unshrunk borders, so a shrunken corner still shows its whole part of the
    // sprite. A 96 pixel side with borders of 24 gives 0, 0.25, 0.75, 1.
    float us[4] = {0, b.x / s->width, 1 - b.z / s->width, 1};
    float vs[4] = {1, 1 - b.y / s->height, b.w / s->height, 0};  // from the top
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            // Rows run from the bottom while quad() wants the top-left uv first, hence vs[j + 1]
            // before vs[j].
            quad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, c);
        }
}

// Cuts the picture rather than squeezing it: the uvs are worked out from the part that is left.
// Origin 1 keeps the right or top end, any other value the left or bottom. A width of 200 filled
// to 0.25 from origin 1 leaves the last 50 units, with u from 0.75 to 1.
void linearFill(const Image& img, const Rect& r, const Color& c, std::vector<UiVertex>& out) {
    float t = math::clamp01(img.fillAmount);
    if (t <= 0) return;
    bool horizontal = img.fillMethod == Image::FillMethod::Horizontal;
    Rect part = r;
    Vec4 uv{0, 0, 1, 1};  // u0, v0 (top), u1, v1 (bottom)
    if (horizontal) {
        part.width = r.width * t;
        if (img.fillOrigin == 1) part.x = r.xMax() - part.width;
        uv.x = (part.x - r.x) / std::max(r.width, 1e-6f);
        uv.z = (part.xMax() - r.x) / std::max(r.width, 1e-6f);
    } else {
        part.height = r.height * t;
        if (img.fillOrigin == 1) part.y = r.yMax() - part.height;
        uv.w = 1 - (part.y - r.y) / std::max(r.height, 1e-6f);
        uv.y = 1 - (part.yMax() - r.y) / std::max(r.height, 1e-6f);
    }
    quad(out, part.min(), part.max(), {uv.x, uv.y}, {uv.z, uv.w}, c);
}

// Draws the wedge as a fan of triangles around the centre, with its outer points on the
// rectangle's edge.
void radialFill(const Image& img, const Rect& r, const Color& c, std::vector<UiVertex>& out) {
    float t = math::clamp01(img.fillAmount);
    if (t <= 0 || r.empty()) return;
    Vec2 centre = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    static const float originAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = originAngle[std::clamp(img.fillOrigin, 0, 3)] * math::kDeg2Rad;
    // Angles grow counter-clockwise, so a clockwise fill sweeps negative. Its triangles then wind
    // as quad()'s do; a counter-clockwise fill winds the other way.
    float sweep = t * 2 * math::kPi * (img.fillClockwise ? -1.0f : 1.0f);
    auto boundary = [&](float a) {
        Vec2 d{std::cos(a), std::sin(a)};
        // The ray leaves the rectangle at the nearer of the vertical and horizontal edges. A
        // direction almost parallel to an edge pair gets a huge distance, so the other pair
        // decides and nothing divides by zero.
        float k = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f, std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f);
        return centre + d * k;
    };
    // The wedge's outline follows the rectangle, so its corners join the fan.
    std::vector<float> angles{0};
    float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    float dir = sweep < 0 ? -1.0f : 1.0f;
    for (float ca : cornerAngles) {
        float rel = (ca - start) * dir;
        rel = std::fmod(rel, 2 * math::kPi);
        if (rel < 0) rel += 2 * math::kPi;
        // Corners that fall on either end of the wedge are dropped, as they would only add
        // slivers.
        if (rel > 1e-5f && rel < std::fabs(sweep) - 1e-5f) angles.push_back(rel);
    }
    angles.push_back(std::fabs(sweep));
    std::sort(angles.begin(), angles.end());
    Vec4 uv{0, 0, 1, 1};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 a = boundary(start + dir * angles[i]), b = boundary(start + dir * angles[i + 1]);
        auto v = [&](Vec2 p) { return UiVertex{{p.x, p.y, 0}, uvAt(r, p, uv), c}; };
        out.insert(out.end(), {v(centre), v(a), v(b)});
    }
}

}  // namespace

void UiDrawList::imageTriangles(const Image& img, const Rect& r, const Color& c, std::vector<UiVertex>& out) {
    switch (img.type) {
        case Image::Type::Simple: return simple(r, c, out);
        case Image::Type::Sliced: return sliced(img, r, c, out);
        case Image::Type::Filled:
            if (img.fillMethod == Image::FillMethod::Radial360) return radialFill(img, r, c, out);
            return linearFill(img, r, c, out);
    }
}

std::vector<Text::Run> UiDrawItem::tintedRuns() const {
    std::vector<Text::Run> out;
    if (runs)
        for (const Text::Run& r : *runs) out.push_back({r.text, runColor(r.color)});
    return out;
}

void UiDrawList::build() {
    // Clearing first means that a world without a UiSystem yields an empty list, not the last
    // frame's.
    items_.clear();
    vertices_.clear();
    auto* ui = World::current().findSystem<UiSystem>();
    if (!ui) return;
    ui->drawingOrder(order_);
    for (Canvas* batch : order_) {
        UiProjector projector(*batch);
        float pixelsPerUnit = batch->scaleFactor();
        Canvas::RenderMode mode = batch->effectiveRenderMode();
        // The walk syncs rectangles on the way down and skips nested canvases that sort on their
        // own; those come up as their own entries in order_.
        UiTree::walk(*batch, [&](GameObject& g, const UiNodeState& state, const RectTransform* rt, const Mat4& world) {
            if (state.alpha <= 0 || !rt) return;
            for (auto& ref : rt->graphics()) {
                Graphic* gr = ref.get();
                if (!gr || gr->destroyPending() || !gr->enabled()) continue;
                UiDrawItem item;
                item.graphic = gr;
                item.batch = batch;
                item.renderMode = mode;
                item.camera = projector.camera;
                item.color = gr->drawColor(state.alpha);
                item.clipped = state.clipped;
                item.clip = state.clip;
                item.localToWorld = world;
                item.localRect = rt->syncedRect();
                auto* image = dynamic_cast<Image*>(gr);
                // An image may draw in a rectangle other than its layout one, so the corners, the
                // clip test and the triangles below all use the adjusted rectangle.
                if (image) item.localRect = image->drawRect(item.localRect, rt->pivot());
                const Rect& lr = item.localRect;
                Vec2 lc[4] = {{lr.xMin(), lr.yMin()}, {lr.xMin(), lr.yMax()}, {lr.xMax(), lr.yMax()}, {lr.xMax(), lr.yMin()}};
                for (int i = 0; i < 4; ++i) {
                    item.corners[i] = Vec3(world * Vec4(lc[i], 0, 1));
                    item.screenCorners[i] = projector.toScreen(item.corners[i]);
                }
                // Tested before any vertices are added, so a skipped item leaves none behind. The
                // test uses the screen bounding box, so a rotated element may be kept although its
                // shape misses the clip.
                if (item.clipped && projector.screenBounds(item.corners.data(), 4).intersect(item.clip).empty()) continue;

                // Appends local triangles, moves just the new ones to world space and records
                // their range. Indices are stored rather than pointers because vertices_ may
                // reallocate as it grows.
                auto emit = [&](auto&& makeLocal) {
                    size_t first = vertices_.size();
                    makeLocal(vertices_);
                    for (size_t i = first; i < vertices_.size(); ++i)
                        vertices_[i].position = Vec3(item.localToWorld * Vec4(vertices_[i].position, 1));
                    item.firstVertex = static_cast<uint32_t>(first);
                    item.vertexCount = static_cast<uint32_t>(vertices_.size() - first);
                };
                if (auto* mask = dynamic_cast<SoftMask*>(gr)) {
                    if (item.color.a <= 0) continue;
                    item.kind = UiDrawItem::Kind::SoftMask;
                    item.hasHole = mask->hasHole();
                    if (item.hasHole) {
                        item.holeCorners = mask->holeWorldCorners();
                        item.holeScreen = projector.screenBounds(item.holeCorners.data(), 4);
                    }
                    item.softnessPixels = mask->softness * pixelsPerUnit;
                    emit([&](std::vector<UiVertex>& out) { simple(lr, item.color, out); });
                } else if (image) {
                    if (item.color.a <= 0) continue;
                    item.sprite = image->sprite;
                    emit([&](std::vector<UiVertex>& out) { imageTriangles(*image, lr, item.color, out); });
                    // An image filled to 0 adds no triangles and needs no item.
                    if (item.vertexCount == 0) continue;
                } else if (auto* text = dynamic_cast<Text*>(gr)) {
                    item.kind = UiDrawItem::Kind::Text;
                    // Points at the runs the Text keeps, without copying. The item's own alpha is
                    // not tested here, since tags can give runs other colours; runColor() applies
                    // tint and group opacity to each, so a run alpha of 1 with tint 0.5 and group
                    // 0.5 draws at 0.25.
                    item.runs = &text->currentRuns();
                    if (item.runs->empty()) continue;
                    item.runTint = gr->tint;
                    item.runAlpha = state.alpha;
                    item.fontSize = text->fontSize;
                    item.pixelsPerUnit = pixelsPerUnit;
                } else {
                    continue;
                }
                items_.push_back(std::move(item));
            }
        });
    }
}

}  // namespace engine
