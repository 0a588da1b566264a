/*
 * Turns a held pointer into a path on the ground. While interaction and the level host allow it,
 * Update casts a ray from the pointer and hands the ground hit to sample, which accepts or drops
 * it; AddPoint then stores it and refreshes the line and trail. isDrawing links the touches: an
 * accepted sample sets it and letting go clears it, so the next touch must land near the stored
 * points unless Clear has emptied them.
 */
#include "game/runner/PathCreator.h"

#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "game/runner/LevelHost.h"

namespace game {

FD_COMPONENT(PathCreator);

namespace {
constexpr float kRayLength = 1000;
}

void PathCreator::visit(engine::Fields& f) {
    f("points", points);
    f("showTrail", showTrail);
    f("isInteractable", isInteractable);
    f("isDrawing", isDrawing);
}

void PathCreator::Awake() {
    lineRenderer = getComponent<engine::LineRenderer>();
    trailEffect = gameObject()->getComponentInChildren<engine::ParticleSystem>(true);
}

void PathCreator::Start() { startRoutine(startTrail()); }

engine::Routine PathCreator::startTrail() {
    co_await engine::WaitForSeconds(0.1f);
    // Looked up after the wait, since the particle system may be gone by then.
    if (engine::ParticleSystem* trail = trailEffect.get()) {
        if (showTrail) trail->play();
        else trail->stop();
    }
}

void PathCreator::Update() {
    if (!isInteractable) return;
    if (!LevelHost::drawingAllowed()) return;
    if (engine::Input::pointerPressed()) {
        engine::Ray ray;
        if (!engine::Physics::screenPointToRay(engine::Input::pointerPosition(), ray)) return;
        engine::RaycastHit hit;
        if (engine::Physics::raycast(ray, hit, kRayLength, engine::LayerMask::getMask({"Ground"}))) sample(hit.point);
        engine::RaycastHit onPath;
        if (engine::Physics::raycast(ray, onPath, kRayLength, engine::LayerMask::getMask({"Path"}))) engine::Log::info("---->patj");
        if (points.size() == 2) onPathCreationStarted();
    } else if (engine::Input::pointerWentUp()) {
        if (isDrawing) onNewPathCreated(points);
        isDrawing = false;
    }
}

void PathCreator::sample(engine::Vec3 p) {
    if (!points.empty() && !isDrawing) {
        // A new touch continues the path only from near one of its points, cutting it back there.
        for (size_t i = 0; i < points.size(); ++i) {
            const float d = DistanceToPoint(points[i], p);
            // The first point in path order within reach wins, not the nearest. With points at x =
            // 0, 0.5, 1 and 1.5, a touch at 1.4 is about 0.9 from the second, so only x = 0 stays
            // and 1.4 follows it.
            if (d > kMinStep && d <= kResumeReach) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i), points.end());
                AddPoint(p);
                isDrawing = true;
                return;
            }
        }
        return;
    }
    const float d = DistanceToLastPoint(p);
    // A jump beyond kMaxStep adds nothing, and the stroke grows again only when the pointer comes
    // back within reach of the last point.
    if (points.empty() || (d > kMinStep && d <= kMaxStep)) {
        AddPoint(p);
        isDrawing = true;
    }
}

void PathCreator::AddPoint(engine::Vec3 point) {
    points.emplace_back(point.x, point.y + kLift, point.z);
    if (engine::LineRenderer* line = lineRenderer.get()) line->setPositions(points);
    moveTrail(point);
}

void PathCreator::Clear() {
    isDrawing = false;
    points.clear();
    if (engine::LineRenderer* line = lineRenderer.get()) line->setPositions(points);
    if (onPathReset) onPathReset();
}

void PathCreator::moveTrail(engine::Vec3 position) {
    if (engine::ParticleSystem* trail = trailEffect.get(); trail && showTrail) trail->transform().setPosition(position);
}

float PathCreator::DistanceToLastPoint(engine::Vec3 point) const {
    // Infinity keeps an empty path from ever counting as near.
    return points.empty() ? std::numeric_limits<float>::infinity() : glm::distance(points.back(), point);
}

float PathCreator::DistanceToPoint(engine::Vec3 point, engine::Vec3 targetPoint) { return glm::distance(point, targetPoint); }

}  // namespace game
