#pragma once
// A path drawn on the ground with the finger: touch points on the "Ground" layer become a list of
// points shown as a line, with a trail marker at the newest one. A new touch near an existing
// point cuts the path back to it and continues from there; letting go reports the path.
#include <functional>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/math/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace game {

class PathCreator : public engine::Component {
public:
    // Samples nearer than this to the last point are dropped; farther than kMaxStep too.
    static constexpr float kMinStep = 0.1f;
    static constexpr float kMaxStep = 2.5f;
    static constexpr float kResumeReach = 1.0f;  // how near a new touch must land to continue the path
    static constexpr float kLift = 0.01f;         // points sit this far above the ground

    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Vec3> points;
    std::function<void(const std::vector<engine::Vec3>&)> onNewPathCreated = [](const std::vector<engine::Vec3>&) {};
    std::function<void()> onPathCreationStarted = [] {};
    std::function<void()> onPathReset = [] {};
    engine::Ref<engine::ParticleSystem> trailEffect;
    bool showTrail = true;
    bool isInteractable = false;
    bool isDrawing = true;

    void AddPoint(engine::Vec3 point);
    void Clear();
    void moveTrail(engine::Vec3 position);
    float DistanceToLastPoint(engine::Vec3 point) const;
    static float DistanceToPoint(engine::Vec3 point, engine::Vec3 targetPoint);

    // One sample of the held pointer at ground point `p` (what Update does on a ground hit).
    void sample(engine::Vec3 p);

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine startTrail();
};

}  // namespace game
