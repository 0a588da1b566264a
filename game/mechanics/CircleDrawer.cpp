/*
 * Builds a ring of points in the XZ plane for the line renderer and makes the object pulse for as
 * long as it lives. Without a line renderer only the pulse runs.
 */
#include "game/mechanics/CircleDrawer.h"

#include <cmath>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"

namespace game {

FD_COMPONENT(CircleDrawer);

void CircleDrawer::visit(engine::Fields& f) {
    f("radius", radius);
    f("numSegments", numSegments);
}

void CircleDrawer::Start() {
    engine::Transform& t = transform();
    initialScale = t.localScale();
    if (auto* line = getComponent<engine::LineRenderer>()) {
        // Zero or fewer segments count as one, which avoids dividing by zero and gives two equal
        // points.
        const int segments = numSegments > 0 ? numSegments : 1;
        std::vector<engine::Vec3> points;
        points.reserve(static_cast<size_t>(segments) + 1);
        for (int i = 0; i <= segments; ++i) {
            // The last point is computed from the first angle so the ring closes exactly.
            const float a = i == segments ? 0.0f : 2.0f * engine::math::kPi * static_cast<float>(i) / static_cast<float>(segments);
            // Radius 2 with 4 segments gives five points: (2,0,0), (0,0,2), (-2,0,0), (0,0,-2) and
            // (2,0,0) again, apart from rounding.
            points.emplace_back(radius * std::cos(a), 0.0f, radius * std::sin(a));
        }
        line->setPositions(points);
    }
    // Half a second up to 1.2 times the start scale and half a second back, repeated without end.
    sequence = engine::Sequence::create()
                   ->append(engine::Tween::scale(t, initialScale * 1.2f, 0.5f))
                   ->append(engine::Tween::scale(t, initialScale, 0.5f))
                   ->setLoops(-1);
}

void CircleDrawer::OnDestroy() {
    // The endless sequence would not finish by itself, so it is stopped before its transform goes
    // away.
    if (sequence) sequence->kill();
}

}  // namespace game
