/*
 * Turns an image component into polygons that carry positions and matching texture coordinates.
 * of() picks the shape from the image's type and hands its drawing rectangle to simple(), sliced()
 * or filled(), which keep no state between calls. Empty rectangles and fills of zero give no
 * polygons, while a borderless slice or a full fill falls back to simple().
 */
#include "engine/render/gl/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

UiPolygon quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1) {
    return {{{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}},
            {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}}};
}

// Divides by the size, so the rectangle must not be empty; filled() has already returned for one
// that is.
Vec2 uvOf(const Rect& r, Vec2 p) { return {(p.x - r.x) / r.width, (p.y - r.y) / r.height}; }

}  // namespace

std::vector<UiPolygon> UiGeometry::simple(const Rect& r) {
    if (r.empty()) return {};
    return {quad(r.min(), r.max(), {0, 0}, {1, 1})};
}

std::vector<UiPolygon> UiGeometry::sliced(const Rect& r, Vec4 border, Vec2 spriteSize) {
    if (r.empty()) return {};
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || border == Vec4(0)) return simple(r);
    // Borders that do not fit shrink in proportion, as a button smaller than its corners does.
    float sx = border.x + border.z > r.width ? r.width / (border.x + border.z) : 1.0f;
    float sy = border.y + border.w > r.height ? r.height / (border.y + border.w) : 1.0f;
    // On a width of 30, borders of 20 and 20 give sx = 0.75, so each becomes 15 and the middle
    // column has no width left; the loop below skips such cells.
    const float xs[4] = {r.x, r.x + border.x * sx, r.xMax() - border.z * sx, r.xMax()};
    const float ys[4] = {r.y, r.y + border.y * sy, r.yMax() - border.w * sy, r.yMax()};
    // Taken from the full borders even when sx or sy shrank them, so a squeezed corner still shows
    // its whole part of the sprite.
    const float us[4] = {0, border.x / spriteSize.x, 1 - border.z / spriteSize.x, 1};
    const float vs[4] = {0, border.y / spriteSize.y, 1 - border.w / spriteSize.y, 1};
    std::vector<UiPolygon> out;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                out.push_back(quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}));
    return out;
}

std::vector<UiPolygon> UiGeometry::filled(const Rect& r, Image::FillMethod method, float amount, int origin, bool clockwise) {
    amount = math::clamp01(amount);
    if (r.empty() || amount <= 0) return {};
    if (amount >= 1) return simple(r);
    if (method == Image::FillMethod::Horizontal) {
        float w = r.width * amount;
        Rect part = origin == 1 ? Rect(r.xMax() - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height);
        // The sprite is cropped, not squeezed: a quarter of a rectangle from x = 0 to 100, filled
        // from the right, covers x 75 to 100 and u 0.75 to 1.
        return {quad(part.min(), part.max(), uvOf(r, part.min()), uvOf(r, part.max()))};
    }
    if (method == Image::FillMethod::Vertical) {
        float h = r.height * amount;
        Rect part = origin == 1 ? Rect(r.x, r.yMax() - h, r.width, h) : Rect(r.x, r.y, r.width, h);
        return {quad(part.min(), part.max(), uvOf(r, part.min()), uvOf(r, part.max()))};
    }
    // Radial: a fan from the centre, swept in the rectangle's own square space from the origin's
    // edge (bottom, right, top, left), clockwise or not, through the corners it passes.
    const float startDeg[4] = {-90, 0, 90, 180};
    float start = startDeg[std::clamp(origin, 0, 3)] * math::kDeg2Rad;
    float sweep = amount * 2 * math::kPi * (clockwise ? -1.0f : 1.0f);
    auto edgePoint = [&](float a) {
        Vec2 d(std::cos(a), std::sin(a));
        // The larger of the two is at least about 0.707, so this never divides by zero; 45 degrees
        // lands on (1, 1).
        float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
        return d * t;  // on the square [-1, 1]^2
    };
    std::vector<float> angles{start};
    // Corners sit at 45 + k * 90 degrees.
    for (int k = -8; k <= 8; ++k) {
        float corner = (45.0f + 90.0f * float(k)) * math::kDeg2Rad;
        // Share of the sweep at which the corner is met; the signed sweep makes it positive in
        // both directions. For a clockwise half from -90 degrees, -135 gives 0.25 and -225 gives
        // 0.75, while -45 gives -0.25 and is left out.
        float along = (corner - start) / sweep;
        if (along > 0 && along < 1) angles.push_back(corner);
    }
    angles.push_back(start + sweep);
    // The loop adds corners by rising angle, which is backwards for a clockwise sweep. The start
    // and end angles stay in place.
    std::sort(angles.begin() + 1, angles.end() - 1, [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    UiPolygon fan;
    Vec2 c = r.center(), half = r.size() * 0.5f;
    fan.positions.push_back(c);
    fan.uvs.push_back({0.5f, 0.5f});
    for (float a : angles) {
        Vec2 n = edgePoint(a);
        fan.positions.push_back(c + n * half);
        fan.uvs.push_back((n + 1.0f) * 0.5f);
    }
    return {fan};
}

std::vector<UiPolygon> UiGeometry::of(const Image& image) {
    Rect r = image.drawRect();
    switch (image.type) {
        case Image::Type::Sliced:
            if (image.sprite) return sliced(r, image.sprite->border, image.sprite->size());
            return simple(r);
        case Image::Type::Filled: return filled(r, image.fillMethod, image.fillAmount, image.fillOrigin, image.fillClockwise);
        default: return simple(r);
    }
}

}  // namespace engine
